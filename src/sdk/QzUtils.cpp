/*
 * Starts the SDK and gives the game one static entry to its log, configuration, widgets, HTTP
 * requests and platform tool. awake() loads the configuration into configJsonData, creates the ad
 * manager and the tool, queues the ad set-up and then calls the tool's init(). That leads to
 * emitServerInit(), which sets commonIsInit and runs the queued actions. The shared state is
 * static and tied to the one component held in instance, whose destruction resets it. With openAd
 * off, the configuration getters return their defaults and the widget calls do nothing.
 */
#include "sdk/QzUtils.h"

#include <openssl/rand.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzAndroidHost.h"
#include "sdk/QzClock.h"
#include "sdk/QzDeploymentSettings.h"
#include "sdk/QzGameAnalytics.h"
#include "sdk/QzHttpRequest.h"
#include "sdk/QzServerAnalytics.h"
#include "sdk/QzText.h"
#include "sdk/QzToolDebug.h"
#include "sdk/QzToolNativeAndroid.h"
#include "sdk/utils.h"

namespace {

constexpr const char* kConfigResource = "QzConfig/configs";

engine::GameObject* findCanvas() { return engine::scene().find("Canvas"); }

// Width and height of a node's rectangle in canvas units; a canvas's
// rectangle is the window.
engine::Vec2 rectSize(const engine::GameObject* node) {
    if (!node) return {0, 0};
    if (auto* canvas = node->getComponent<engine::Canvas>()) return canvas->size();
    if (auto* rect = node->getComponent<engine::RectTransform>()) return rect->size();
    return {0, 0};
}

// Keeps at most one object per slot: the previous one is destroyed before the slot takes the next.
// Passing null only removes.
void replace(engine::Ref<engine::GameObject>& current, engine::GameObject* next) {
    if (engine::GameObject* old = current.get()) engine::destroy(old);
    current = next;
}

} // namespace

// The points in which the two widgets differ, so that showWidget() can serve both with the same
// checks.
struct QzUtils::WidgetKind {
    const char* logPrefix;
    const char* configKey;
    const char* refused;
    const char* missing;
    // A pointer to member, because the template is read from whichever facade exists when the
    // widget is shown.
    std::shared_ptr<const engine::Template> QzUtils::*prefab;
    // The slot that holds the widget on display, handed to replace().
    engine::Ref<engine::GameObject>* current;
};

// --- start-up ---------------------------------------------------------------

void QzUtils::awake() {
    if (!openAd) {
        engine::Log::info("广告已手动关闭。");
        // The manager is still created, so code that reaches for it finds one while ads are off.
        // Only the component that made it takes ownership, and instance stays unset on this path.
        if (!adManager) {
            adManager = std::make_unique<QzAdManager>();
            ownsSdk_ = true;
        }
        return;
    }
    luanch_time = ConvertDateTimeToLong();
    // A further component stops here before it sets ownsSdk_, so its onDestroy() does not reset
    // what the first one set up.
    if (instance) return;
    showLog("Qz广告组件， 版本：" + version + " init");
    instance = this;
    ownsSdk_ = true;

    // Read now, so that a damaged settings file is reported at start-up.
    QzDeploymentSettings::current();
    // Must exist before loadActiveConfig(), which stores the application id in
    // config->otherConfig.
    config = std::make_unique<QzCommonConfig>();
    loadActiveConfig();
    // An empty configJsonData means that loading failed and has already been logged. Returning
    // here leaves qzTool null, and registerServerInitEvent() then refuses actions.
    if (!configJsonData || !config->init_local_config(&*configJsonData)) {
        showLog("本地配置验证失败，请先检查本地配置！", QzLogType::Error);
        return;
    }
    showLog("本地配置文件：" + configJsonData->dump());

    adManager = std::make_unique<QzAdManager>();
    if (PlatUtils::isAndroid) {
        showLog("当前平台为：Android");
        qzTool = std::make_unique<QzToolNativeAndroid>();
    } else if (PlatUtils::isWechat) {
        showLog("当前平台为：微信小游戏");
    } else {
        showLog("当前平台为：编辑器");
        qzTool = std::make_unique<QzToolDebug>(std::make_unique<QzServerAnalytics>());
    }

    // Registration is refused without a tool, so this comes after the tool is made and is the
    // first action in the queue: initAdConfig() runs before anything the game registers later. It
    // also has to precede init(), which on Android runs the queue before it returns.
    registerServerInitEvent([] {
        // Read first, so that the switch already governs the log line below; showLog() ignores it
        // until commonIsInit is set.
        show_log_to_console = getConfigBooleanValue("show_log_to_console", false);
        showLog("组件配置初始化完成，执行广告配置初始化！");
        if (adManager) adManager->initAdConfig();
    });
    if (qzTool) qzTool->init(*configJsonData);
}

// Fills configJsonData from the host on Android and from the bundled resource elsewhere. On
// failure it logs and leaves the value unset, which awake() takes as the sign to stop.
void QzUtils::loadActiveConfig() {
    if (!PlatUtils::isAndroid) {
        loadLocalResource();
        return;
    }
    std::string error;
    auto host = QzAndroidHost::connect(error);
    if (!host) {
        showLog("无法连接原生端读取配置：" + error, QzLogType::Error);
        return;
    }
    const std::string text = host->getLocalConfig();
    showLog("获取到原生端服务器配置:" + text);
    auto parsed = engine::parseJsonText(text, error);
    // Valid JSON that is not an object is refused too, since settings are looked up by key.
    if (!parsed || !parsed->is_object()) {
        showLog("原生端服务器配置不是JSON对象，无法使用", QzLogType::Error);
        return;
    }
    configJsonData = std::move(*parsed);
}

void QzUtils::loadLocalResource() {
    auto asset = engine::Resources::load<engine::TextAsset>(kConfigResource);
    if (!asset) {
        showLog(std::string("找不到配置资源 ") + kConfigResource, QzLogType::Error);
        return;
    }
    std::string error;
    auto parsed = engine::parseJsonText(asset->text, error);
    if (!parsed) {
        showLog(std::string("配置资源 ") + kConfigResource + " 不是有效的JSON：" + error, QzLogType::Error);
        return;
    }
    Json root = std::move(*parsed);
    const Json* appId = nullptr;
    // Each contains() comes before the matching operator[], which on a non-const object would
    // insert a missing key as null.
    if (root.is_object() && root.contains("other") && root["other"].is_object() &&
        root["other"].contains("vn_app_id"))
        appId = &root["other"]["vn_app_id"];
    // A number is accepted as well and stored as its text, so 123 and "123" give the same id.
    // Other types are reported and then treated like a missing id.
    if (appId && !appId->is_string() && !appId->is_number()) {
        showLog(std::string("配置资源 ") + kConfigResource + " 的 other.vn_app_id 应为字符串，实际为：" +
                    appId->dump(),
                QzLogType::Error);
        appId = nullptr;
    }
    if (!appId) {
        engine::Log::error("vn_app_id 未配置！组件不执行初始化！");
        return;
    }
    config->otherConfig.vn_app_id = QzText::of(*appId);

    const char* platform = PlatUtils::isWechat ? "wechat" : "test";
    // An application id was found above, so root is known to be an object here.
    if (!root.contains(platform) || !root[platform].is_object()) {
        showLog(std::string("配置资源 ") + kConfigResource + " 缺少JSON对象“" + platform + "”",
                QzLogType::Error);
        return;
    }
    // Only the platform's section is kept, so the getters search its keys and not those of the
    // whole resource. That is why vn_app_id was copied out beforehand.
    configJsonData = root[platform];
}

void QzUtils::update() {
    auto host = QzAndroidHost::current();
    // Only the active facade takes the messages; a second component would otherwise remove some
    // that the first should handle.
    if (!host || instance.get() != this) return;
    for (const auto& message : host->takeMessages()) onHostMessage(message.method, message.text);
}

void QzUtils::onHostMessage(const std::string& method, const std::string& text) {
    if (method == "rewardVideoAdCallBack") {
        rewardVideoAdCallBack(text);
    } else if (method != "WupEventAd" && method != "WupEventAdWithObj") {
        // The host's ad events are accepted and need nothing here.
        showLog("未知的原生消息：" + method, QzLogType::Error);
    }
}

void QzUtils::onDestroy() {
    if (ownsSdk_) reset();
}

// Takes the SDK down and puts its static state back, so that a later awake() can start from the
// beginning. Widgets are only forgotten here, not destroyed.
void QzUtils::reset() {
    QzGameAnalytics::reset();
    // The manager's agent clears its timers as it goes.
    adManager.reset();
    qzTool.reset();
    config.reset();
    configJsonData.reset();
    serverInitEvents.clear();
    instance.reset();
    moreGamesWidget_.reset();
    privacyWidget_.reset();
    // These flags outlive the component. If commonIsInit stayed true, for instance, actions
    // registered in the next run would fire before its configuration was ready.
    show_log_to_console = false;
    commonIsInit = false;
    luanch_time = 0;
    openAd = true;
    directShowLog = false;
    PlatUtils::native_channel.clear();
    QzDeploymentSettings::forget();
}

// --- log and initialisation ---------------------------------------------------

void QzUtils::showLog(std::string_view message, QzLogType type) {
    // Errors are shown in every case. Info and Warn need a debug platform, directShowLog, or the
    // configured switch once initialisation is done; a Warn that passes is written through
    // Log::error.
    const bool shown = PlatUtils::isDebug || type == QzLogType::Error || directShowLog ||
                       (commonIsInit && show_log_to_console);
    if (!shown) return;
    std::string line = "[QzCommon]:";
    line += message;
    // Gated above: the engine's quiet debug log must not drop it again.
    if (type == QzLogType::Info)
        engine::Log::notice(line);
    else
        engine::Log::error(line);
}

bool QzUtils::checkCommonIsInit() {
    if (!commonIsInit) showLog("组件未初始化成功！");
    return commonIsInit;
}

// Runs the action once the SDK is ready. With ads off there is nothing to wait for, so it runs at
// once. Without a tool it is dropped with a log line, and otherwise it runs now or waits for
// emitServerInit().
void QzUtils::registerServerInitEvent(std::function<void()> action) {
    if (!action) return;
    if (!openAd) {
        action();
        return;
    }
    if (!qzTool) {
        showLog("组件未完成基础初始化，不执行回调监听");
        return;
    }
    if (commonIsInit)
        action();
    else
        serverInitEvents.push_back(std::move(action));
}

void QzUtils::emitServerInit() {
    showLog("组件初始化成功！");
    commonIsInit = true;
    // Actions registered while these run see commonIsInit and run at once.
    auto events = std::exchange(serverInitEvents, {});
    // The queue was emptied before this loop, so an action that registers another can't disturb
    // the walk, and a second emit does not repeat these.
    for (auto& action : events) action();
}

// --- configuration ------------------------------------------------------------

const QzUtils::Json* QzUtils::configValue(std::string_view key, bool logAbsent) {
    // The pointer returned leads into configJsonData and is valid only until that is replaced or
    // reset. A key whose value is JSON null still yields a pointer; nullptr means the key is
    // absent.
    if (configJsonData && configJsonData->is_object()) {
        auto it = configJsonData->find(key);
        if (it != configJsonData->end()) return &*it;
    }
    if (logAbsent) showLog("配置中没有" + std::string(key) + "参数！");
    return nullptr;
}

namespace {

// Ends the typed getters: it returns the parsed value, or logs the rejected text as an error and
// falls back. With "abc" for an integer whose default is 5, the log names the key, the text and 5,
// and the caller gets 5.
template <class T>
T parsedOr(std::string_view key, const std::string& text, std::optional<T> parsed, T defaultValue,
           const char* expected, const std::string& defaultText) {
    if (parsed) return *parsed;
    QzUtils::showLog("配置参数" + std::string(key) + "的值“" + text + "”不是" + expected + "，使用默认值" +
                         defaultText,
                     QzLogType::Error);
    return defaultValue;
}

} // namespace

std::string QzUtils::getConfigStrValue(std::string_view key, std::string_view defaultValue) {
    if (!openAd) return std::string(defaultValue);
    // An absent key is not logged here, unlike in the typed getters. A JSON null counts as present
    // and gives an empty string, not the default.
    const Json* value = configValue(key, false);
    return value ? QzText::of(*value) : std::string(defaultValue);
}

int QzUtils::getConfigIntValue(std::string_view key, int defaultValue) {
    if (!openAd) return defaultValue;
    const Json* value = configValue(key, true);
    if (!value) return defaultValue;
    const std::string text = QzText::of(*value);
    // The value goes through text, so 60, "60" and 60.0 all give 60, while 2.5 is reported and
    // gives the default.
    return parsedOr(key, text, QzText::toInt(text), defaultValue, "整数", std::to_string(defaultValue));
}

float QzUtils::getConfigFloatValue(std::string_view key, float defaultValue) {
    if (!openAd) return defaultValue;
    const Json* value = configValue(key, true);
    if (!value) return defaultValue;
    const std::string text = QzText::of(*value);
    return parsedOr(key, text, QzText::toFloat(text), defaultValue, "数字", QzText::of(defaultValue));
}

bool QzUtils::getConfigBooleanValue(std::string_view key, bool defaultValue) {
    if (!openAd) return defaultValue;
    const Json* value = configValue(key, true);
    if (!value) return defaultValue;
    const std::string text = QzText::of(*value);
    // A JSON true becomes "True", which toBool accepts in any case. The number 1 becomes "1",
    // which is no boolean and gives the default.
    return parsedOr(key, text, QzText::toBool(text), defaultValue, "布尔值", QzText::of(defaultValue));
}

// Returns a copy, so the caller may change it without touching the configuration. The value's type
// is not checked, and JSON null stands for an absent key or ads being off.
QzUtils::Json QzUtils::getConfigJsonArryValue(std::string_view key) {
    if (!openAd) return nullptr;
    const Json* value = configValue(key, true);
    return value ? *value : Json(nullptr);
}

bool QzUtils::checkConfigHashKey(std::string_view key) { return configValue(key, false) != nullptr; }

// --- widgets --------------------------------------------------------------------

void QzUtils::showMoreGamesWidget(QzAdParame* p) {
    static const WidgetKind kind{"showMoreGamesWidget #adParame=", "is_more_game",
                                 "warn:更多游戏挂件组件不显示！",  "erro , 更多游戏挂件预制体不存在！",
                                 &QzUtils::moreGamesWidgetPrefab,  &moreGamesWidget_};
    showWidget(kind, p);
}

void QzUtils::showPrivacyWidget(QzAdParame* p) {
    static const WidgetKind kind{"ShowPrivacyWidget #adParame=",  "is_privacy",
                                 "warn:用户协议挂件组件不显示！", "erro , 隐私协议挂件预制体不存在！",
                                 &QzUtils::privacyWidgetPrefab,   &privacyWidget_};
    showWidget(kind, p);
}

// Every check comes before the new widget is made, so a refused call leaves the one on display in
// place.
void QzUtils::showWidget(const WidgetKind& kind, QzAdParame* p) {
    if (!openAd) return;
    showLog(std::string(kind.logPrefix) + (p ? p->toString() : "null"));
    if (!p) {
        showLog("erro , 传入节点的参数异常", QzLogType::Error);
        return;
    }
    if (!checkCommonIsInit()) return;
    // The default is false, so a widget whose key is missing from the configuration is not shown.
    if (!getConfigBooleanValue(kind.configKey, false)) {
        showLog(kind.refused, QzLogType::Warn);
        return;
    }
    QzUtils* facade = instance.get();
    // The conditional yields a shared_ptr by value, and the reference extends its life to the end
    // of the function. The template therefore stays held while it is being instantiated.
    const auto& prefab = facade ? facade->*kind.prefab : nullptr;
    if (!prefab) {
        showLog(kind.missing, QzLogType::Error);
        return;
    }
    engine::GameObject* widget = engine::instantiate(prefab);
    setNodeTransform(*widget, *p);
    replace(*kind.current, widget);
}

void QzUtils::hideMoreGamesWidget() {
    if (!openAd) return;
    showLog("warn:隐藏更多游戏挂件！");
    replace(moreGamesWidget_, nullptr);
}

void QzUtils::hidePrivacyWidget() {
    if (!openAd) return;
    showLog("隐藏隐私协议挂件！");
    replace(privacyWidget_, nullptr);
}

// Places a widget by its distances from the parent's edges. A negative distance means unset, and 0
// puts the widget flush with the edge. top wins over bottom and left over right; an axis with
// neither is centred. Positions are first worked out from the parent's centre to the widget's
// centre, then converted to the chosen anchor.
void QzUtils::setNodeTransform(engine::GameObject& widget, QzAdParame& p) {
    // The canvas is written back into p, so the caller's parameter names it as parent afterwards.
    if (!p.parent) p.parent = findCanvas();
    engine::GameObject* parent = p.parent.get();
    if (parent) widget.transform().setParent(&parent->transform(), false);

    const engine::Vec2 parentSize = rectSize(parent);
    const engine::Vec2 size = rectSize(&widget);
    const float s = p.scale;
    // Half extents at the final scale, so that distances are measured to the edge as drawn: a
    // width of 200 at scale 0.5 gives 50.
    const float halfW = size.x * s / 2;
    const float halfH = size.y * s / 2;

    // The anchor is the parent's edge the distances are measured from, so
    // the widget keeps them when the screen changes shape (a window turned
    // landscape or made full screen).
    engine::Vec2 anchor(0.5f);
    float y = 0;
    if (p.top >= 0) {
        // In a parent 1920 high, a widget 100 high at scale 1 with top 20 gets 960 - 50 - 20 = 890
        // above the centre.
        y = parentSize.y / 2 - halfH - p.top;
        anchor.y = 1;
    } else if (p.bottom >= 0) {
        y = -(parentSize.y / 2 - halfH - p.bottom);
        anchor.y = 0;
    }
    float x = 0;
    if (p.left >= 0) {
        // In a parent 1080 wide, a widget 200 wide at scale 1 with left 30 gets 30 + 100 - 540 =
        // -410.
        x = p.left + halfW - parentSize.x / 2;
        anchor.x = 0;
    } else if (p.right >= 0) {
        x = parentSize.x / 2 - halfW - p.right;
        anchor.x = 1;
    }
    // Only a node with a RectTransform has anchors; any other keeps the offset from the parent's
    // centre.
    if (auto* rect = widget.getComponent<engine::RectTransform>()) {
        rect->setAnchorMin(anchor);
        rect->setAnchorMax(anchor);
        // Moves the origin from the parent's centre to the anchor. The -410 above becomes -410 +
        // 540 = 130 from the left edge, and the 890 becomes 890 - 960 = -70 from the top edge. A
        // centred axis is unchanged.
        x -= (anchor.x - 0.5f) * parentSize.x;
        y -= (anchor.y - 0.5f) * parentSize.y;
    }

    widget.transform().setLocalScale({s, s, s});
    widget.transform().setLocalPosition({x, y, 0});
}

// --- HTTP ---------------------------------------------------------------------------

namespace {

// The facade's object runs the request tasks; false (and cb told) without one.
QzUtils* requestRunner(const std::string& url, const HttpRequestCallBack& cb) {
    if (QzUtils* facade = QzUtils::instance.get()) return facade;
    const std::string error = "SDK组件未启动，无法发送请求";
    QzUtils::showLog(error + " #url=" + url, QzLogType::Error);
    if (cb.onFail) cb.onFail(error);
    return nullptr;
}

} // namespace

void QzUtils::sendGetRequest(const std::string& url, HttpRequestCallBack cb) {
    // cb is moved only after the runner check has passed, because a failed check still reports
    // through cb.onFail.
    if (QzUtils* facade = requestRunner(url, cb)) facade->startCoroutine(QzHttpRequest::GetRequest(url, std::move(cb)));
}

void QzUtils::sendPostRequest(const std::string& url, QzHttpForm form, HttpRequestCallBack cb, bool logAnswer) {
    if (QzUtils* facade = requestRunner(url, cb))
        facade->startCoroutine(QzHttpRequest::PostRequest(url, std::move(form), std::move(cb), logAnswer));
}

// --- pass-throughs ----------------------------------------------------------------

void QzUtils::vibrate(VibrateType type) {
    if (openAd && qzTool) qzTool->vibrate(type);
}

void QzUtils::exitGame() {
    if (openAd && qzTool) qzTool->exitGame();
}

void QzUtils::showQzRealNameAuthPanel() {
    if (!openAd) return;
    // The platform is checked first, so the setting is not looked up, or logged as absent, where
    // no panel exists.
    if (!PlatUtils::isAndroid) {
        showLog("当前平台不显示实名弹窗！");
    } else if (getConfigIntValue("qz_game_real_name", 0) < 0) {
        showLog("服务器配置不显示实名弹窗！");
    } else if (qzTool) {
        qzTool->showQzRealNameAuthPanel();
    }
}

void QzUtils::goMiniGame(const std::string& gameId) { showLog("跳转到小游戏 #gameId：" + gameId); }

void QzUtils::rewardVideoAdCallBack(const std::string& result) {
    showLog("rewardVideoAdCallBack result：" + result);
    if (adManager) adManager->rewardVideoAdCallBack(result);
}

std::int64_t QzUtils::ConvertDateTimeToLong() { return QzClock::nowMilliseconds(); }

// Builds a random UUID from 16 bytes and returns it as hexadecimal text. An empty result means
// failure, so callers must not use it as an id.
std::string QzUtils::agenerteUUID() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // Without the random source an id could repeat; say so rather than
        // hand out a predictable one silently.
        showLog("随机数源不可用，无法生成UUID", QzLogType::Error);
        return {};
    }
    // Six bits are fixed and the rest stay random: 0xA7 in byte 6 becomes 0x47, and 0xFF in byte 8
    // becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return utils::hex(bytes, sizeof bytes, false);
}

// --- development placeholders -------------------------------------------------------

engine::GameObject* QzUtils::createNativeBanner() {
    showLog("[createNativeBanner]");
    QzUtils* facade = instance.get();
    if (!facade || !facade->nativeBannerPrefab) {
        showLog("原生Banner预制体不存在！");
        return nullptr;
    }
    // Without a canvas the banner is still made, only with no parent.
    engine::GameObject* canvas = findCanvas();
    engine::GameObject* banner =
        engine::instantiate(facade->nativeBannerPrefab, canvas ? &canvas->transform() : nullptr, false);
    // Canvases here always draw over the screen, never in the world, so the
    // template's own size is kept.
    const float s = 1;
    engine::Log::info(QzText::of(s));
    banner->transform().setLocalScale({s, s, s});
    // The facade keeps a reference for destroyBanner(), and a banner from an earlier call is
    // destroyed here.
    replace(facade->banner_, banner);
    return banner;
}

engine::GameObject* QzUtils::createNativeIntersitial() {
    showLog("[createNativeIntersitial]");
    QzUtils* facade = instance.get();
    if (!facade || !facade->nativeIntersitialPrefab) {
        showLog("原生插屏预制体不存在！");
        return nullptr;
    }
    engine::GameObject* canvas = findCanvas();
    engine::GameObject* placeholder =
        engine::instantiate(facade->nativeIntersitialPrefab, canvas ? &canvas->transform() : nullptr, false);
    const int width = engine::app().screenWidth;
    // Both divisions are between integers, so the scale moves in whole steps: 2560x1440 gives 0.7
    // * 1, and 2160x3840 gives 2.
    float s = width > engine::app().screenHeight ? 0.7f * static_cast<float>(width / 1920)
                                                 : static_cast<float>(width / 1080);
    // A screen narrower than the reference divides to 0, as 1280 / 1920 does, and a scale of 0
    // would make the panel invisible.
    if (s <= 0) s = 1;
    placeholder->transform().setLocalScale({s, s, s});
    placeholder->transform().setLocalPosition({0, 0, 0});
    replace(facade->intersitial_, placeholder);
    return placeholder;
}

engine::GameObject* QzUtils::createNativeIcon(QzAdParame& p) {
    QzUtils* facade = instance.get();
    if (!facade || !facade->nativeIconPrefab) {
        showLog("原生悬浮ICON预制体不存在！");
        return nullptr;
    }
    engine::GameObject* icon = engine::instantiate(facade->nativeIconPrefab);
    // Also hangs the icon under p's parent, or under the canvas if none is set, so instantiate()
    // is given no parent.
    setNodeTransform(*icon, p);
    replace(facade->icon_, icon);
    return icon;
}

void QzUtils::destroyBanner() {
    // The placeholder slots belong to the facade, so without one there is nothing to remove; an
    // empty slot is fine too.
    if (QzUtils* facade = instance.get()) replace(facade->banner_, nullptr);
}

void QzUtils::destroyNativeIcon() {
    if (QzUtils* facade = instance.get()) replace(facade->icon_, nullptr);
}
