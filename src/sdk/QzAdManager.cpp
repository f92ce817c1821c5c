/*
 * Decides whether an ad request may go ahead and passes accepted ones to the agent chosen for the
 * platform. Requests first check that ads are on, and in general that the SDK is initialised and
 * the quiet period is over; interstitials must also respect a minimum spacing. Results travel the
 * other way: rewardVideoAdCallBack settles the stored reward request, and adShowListener records
 * banner heights and may move a waiting button. Delayed work reaches the manager again through
 * QzUtils::adManager instead of holding a pointer to it.
 */
#include "sdk/QzAdManager.h"

#include "engine/assets/JsonText.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzAdAgentDebug.h"
#include "sdk/QzAdAgentNativeAndroid.h"
#include "sdk/QzClock.h"
#include "sdk/QzText.h"
#include "sdk/QzTimer.h"
#include "sdk/QzUtils.h"

QzAdManager::QzAdManager() {
    if (!QzUtils::openAd) return;
    QzUtils::showLog("QzAdManager init!");
    // Android is tested first, and WeChat gets no agent. adAgent also stays null when ads are off,
    // so every use of it has to be guarded.
    if (PlatUtils::isAndroid)
        adAgent = std::make_unique<QzAdAgentNativeAndroid>();
    else if (!PlatUtils::isWechat)
        adAgent = std::make_unique<QzAdAgentDebug>();
    if (adAgent) adAgent->init();
}

bool QzAdManager::checkShowAdTime() {
    if (!QzUtils::checkCommonIsInit()) return false;
    float quiet = QzUtils::getConfigFloatValue("first_show_ad_time", 0);
    if (!(quiet > 0)) quiet = 0;
    // Integer division drops the part second. With a quiet period of 30, an elapsed 29999 ms
    // counts as 29 and is refused, while 30000 ms counts as 30 and passes.
    const std::int64_t elapsed = (QzClock::nowMilliseconds() - QzUtils::luanch_time) / 1000;
    QzUtils::showLog("验证当前广告显示时间：#showAdTime=" + QzText::of(quiet) +
                     " #interval=" + std::to_string(elapsed));
    return quiet <= static_cast<float>(elapsed);
}

bool QzAdManager::checkInsertAdTime() {
    if (!QzUtils::checkCommonIsInit()) return false;
    float spacing = QzUtils::getConfigFloatValue("interstitial_show_interval_time", 0);
    // A missing, zero or negative spacing becomes -1, which is below any elapsed time from 0
    // upwards, so the test below lets the request through.
    if (!(spacing > 0)) spacing = -1;
    const std::int64_t now = QzClock::nowMilliseconds();
    const std::int64_t elapsed = (now - _insertLastShowTime) / 1000;
    QzUtils::showLog("验证当前插屏广告显示时间：#showAdTime=" + QzText::of(spacing) +
                     " #interval=" + std::to_string(elapsed));
    if (spacing > static_cast<float>(elapsed)) return false;
    // Only an accepted request restarts the spacing; refused ones leave the time alone and so
    // cannot push the next ad further away.
    _insertLastShowTime = now;
    return true;
}

void QzAdManager::showBannerAd(int location) {
    if (!QzUtils::openAd) return;
    QzUtils::showLog("展示Banner广告 #location=" + std::to_string(location));
    if (QzUtils::checkCommonIsInit() && checkShowAdTime() && adAgent)
        adAgent->showBannerAd(QzAdParame(location, false));
}

void QzAdManager::hideBannerAd() {
    // The quiet period is not checked for hiding, so a banner can be removed at any time once the
    // SDK is initialised.
    if (!QzUtils::openAd || !QzUtils::checkCommonIsInit()) return;
    QzUtils::showLog("隐藏Banner广告");
    if (adAgent) adAgent->hideBannerAd();
}

void QzAdManager::showIntersititialAd(int location) {
    if (!QzUtils::openAd) return;
    QzUtils::showLog("展示插屏广告 #location=" + std::to_string(location));
    // checkInsertAdTime must come last because passing it uses up the spacing; a request refused
    // by the other gates must not do that. The spacing thus counts from acceptance, before any
    // delay and before the agent looks at the location's switches.
    if (!QzUtils::checkCommonIsInit() || !checkShowAdTime() || !checkInsertAdTime()) return;
    QzAdParame p(location, false);
    const float delay = QzUtils::getConfigFloatValue("interstitial_delay_show_time", 0);
    if (delay > 0) {
        QzUtils::showLog("延迟：" + QzText::of(delay) +
                         "秒，展示插屏广告 #location=" + std::to_string(location));
        // Through the facade: the manager may be gone when the delay ends.
        QzTimer::SetTimeout(delay, [p] {
            if (QzUtils::adManager && QzUtils::adManager->adAgent)
                QzUtils::adManager->adAgent->showIntersititialAd(p);
        });
    } else if (adAgent) {
        adAgent->showIntersititialAd(p);
    }
}

void QzAdManager::showReardVideoAd(std::optional<RewardVideoCallBack> cb) {
    if (!QzUtils::openAd) {
        // With ads turned off the reward is granted at once, so the game's flow does not stall.
        if (cb && cb->onSuccess) cb->onSuccess();
        return;
    }
    QzUtils::showLog("展示激励视频广告");
    if (QzUtils::checkCommonIsInit()) {
        // Stored before the agent is asked, so that an answer arriving during that call already
        // finds the pair.
        if (cb) rewardVideoCallBackObj = cb;
        if (adAgent) adAgent->showReardVideo(cb);
    } else if (cb && cb->onFail) {
        cb->onFail("激励视频加载失败！");
    }
}

void QzAdManager::rewardVideoAdCallBack(const std::string& result) {
    std::string error;
    // A parse failure becomes a discarded value, so broken text goes through the same problem
    // handling as JSON of the wrong shape.
    const auto message = engine::parseJsonText(result, error).value_or(engine::Json(engine::Json::value_t::discarded));
    std::optional<int> code;
    std::string problem;
    if (message.is_discarded())
        problem = "不是JSON";
    else if (!message.is_object())
        problem = "不是JSON对象";
    else if (message.contains("code"))
        code = QzText::toInt(QzText::of(message.at("code")));
    // Covers both an object without code and a code that could not be read as an integer.
    if (problem.empty() && !code) problem = "缺少整数code";

    // The pair is forgotten before it runs, so its actions may ask again.
    std::optional<RewardVideoCallBack> waiting = std::exchange(rewardVideoCallBackObj, std::nullopt);
    if (!problem.empty()) {
        QzUtils::showLog("激励视频回调数据无效（" + problem + "）：" + result, QzLogType::Error);
        // What was wrong with it, for a developer (gated as Warn lines are).
        if (!error.empty()) QzUtils::showLog("激励视频回调 " + error, QzLogType::Warn);
        // An unreadable answer still ends the waiting request as a failure, so the caller is not
        // left without a reply.
        if (waiting && waiting->onFail) waiting->onFail("激励视频加载失败！");
        return;
    }
    const std::string msg = message.contains("msg") ? QzText::of(message.at("msg")) : "";
    QzUtils::showLog("rewardVideoAdCallBack #code=" + std::to_string(*code) + " #msg=" + msg);
    if (!waiting) return;
    // Only 1 counts as success: {"code": 1} runs onSuccess, while {"code": 0, "msg": "closed"}
    // runs onFail with "closed".
    if (*code == 1) {
        if (waiting->onSuccess) waiting->onSuccess();
    } else if (waiting->onFail) {
        waiting->onFail(msg);
    }
}

void QzAdManager::showIntersitialVideoAd() {
    if (!QzUtils::openAd) return;
    QzUtils::showLog("展示插屏视频广告");
    if (QzUtils::checkCommonIsInit() && checkShowAdTime() && adAgent) adAgent->showIntersititialVideoAd();
}

void QzAdManager::showNativeIconAd(QzAdParame& p) {
    if (!QzUtils::openAd) return;
    QzUtils::showLog("展示原生悬浮ICON广告");
    // Debug builds skip the gates and the server switch, so the icon can be tried without any
    // configuration.
    if (!PlatUtils::isDebug) {
        if (!QzUtils::checkCommonIsInit() || !checkShowAdTime()) return;
        // Here the refresh time acts as the on/off switch, and a missing value means off. A value
        // of 2 passes this test and is then turned into 15 by the agent.
        if (QzUtils::getConfigIntValue("native_icon_refresh_time", -1) <= 0) {
            QzUtils::showLog("服务器未开启原生悬浮ICON");
            return;
        }
    }
    if (adAgent) adAgent->showNativeIcon(p);
}

void QzAdManager::hideNativeIcon() {
    if (!QzUtils::openAd || !QzUtils::checkCommonIsInit()) return;
    QzUtils::showLog("隐藏原生悬浮ICON广告");
    if (adAgent) adAgent->hideNativeIcon();
}

void QzAdManager::showCustomAd(const QzAdParame& p) {
    if (!QzUtils::openAd || !QzUtils::checkCommonIsInit() || !checkShowAdTime()) return;
    QzUtils::showLog("显示原生模版广告: " + std::to_string(p.location));
    if (adAgent) adAgent->showCustomAd(p);
}

void QzAdManager::hideCustomAd(int location) {
    if (!QzUtils::openAd || !QzUtils::checkCommonIsInit()) return;
    QzUtils::showLog("隐藏原生模版广告: " + std::to_string(location));
    if (adAgent) adAgent->hideCustomAd(location);
}

void QzAdManager::initAdConfig() {
    // Needs no openAd check, because the constructor creates no agent when ads are off.
    if (adAgent) adAgent->initAdConfig();
}

void QzAdManager::adShowListener(VnAdType type, VnAdStatus status, const nlohmann::ordered_json& data) {
    QzUtils::showLog("AdManager adShowListener #type=" + std::string(toString(type)) +
                     " #status=" + std::string(toString(status)));
    const bool banner = type == VnAdType::BANNER || type == VnAdType::NATIVE_BANNER ||
                        type == VnAdType::NATIVE_TEMPLATE_BANNER;
    if (!banner || status != VnAdStatus::SHOW_SUCCESS) return;
    bannerShowCount += 1;
    // The default is restored for each banner first, so a report without a usable height does not
    // inherit that of an earlier banner.
    bannerHeight = 315;
    if (data.is_object() && data.contains("height")) {
        const std::string text = QzText::of(data["height"]);
        if (auto height = QzText::toFloat(text))
            bannerHeight = *height;
        else
            QzUtils::showLog("Banner高度不是数字（" + text + "），按315处理", QzLogType::Error);
    }
    // The button waits for this report because the real banner height is known only now.
    if (isMoveBtnBanner) moveBannerAdButton();
}

void QzAdManager::moveBannerAdButton() {
    // Cleared first so that success reports from later banner refreshes do not move the button
    // again.
    isMoveBtnBanner = false;
    engine::GameObject* button = moveButton.get();
    if (!button) return;
    // Outside debug builds 10 is added to the height as a gap: a banner of 315 moves the button by
    // 325.
    bannerHeight = PlatUtils::isDebug ? 170 : bannerHeight + 10;
    engine::Vec3 position = button->transform().localPosition();
    position.y += bannerHeight;
    button->transform().setLocalPosition(position);
}

// Takes one of two paths. On WeChat, if the settings allow it, the banner is held back and the
// button moves only once the banner has been shown; otherwise the button moves immediately and the
// banner is requested right after.
void QzAdManager::ShowMoveBtnBanner(int location, engine::GameObject* button) {
    moveButton = button;
    if (PlatUtils::isWechat) {
        const int interval = QzUtils::getConfigIntValue("move_btn_banner_show_interval", -1);
        const float delay = QzUtils::getConfigFloatValue("move_btn_banner_delay_time", -1);
        const int startCount = QzUtils::getConfigIntValue("move_btn_banner_start_count", -1);
        const int maxCount = QzUtils::getConfigIntValue("move_btn_banner_max_count", -1);
        QzUtils::showLog("展示移动按钮的Banner广告： #bannerShowCount:" + std::to_string(bannerShowCount) +
                         " #moveBtnBannerShowCount=" + std::to_string(moveBtnBannerShowCount) +
                         " #move_btn_banner_show_interval=" + std::to_string(interval) +
                         " #move_btn_banner_max_count=" + std::to_string(maxCount) +
                         " #move_btn_banner_delay_time=" + QzText::of(delay) +
                         " #move_btn_banner_start_count=" + std::to_string(startCount));
        // A missing delay reads as -1 and turns the delayed path off. A start count of 0 always
        // qualifies, while 2 needs at least three banners shown so far.
        if (delay > 0 && (startCount == 0 || bannerShowCount > startCount)) {
            const int n = ++moveBtnBannerRequestCount;
            QzUtils::showLog("moveBtnBannerRequestCount: " + std::to_string(n));
            // An interval of -1 makes the step 0: only the first request qualifies.
            const int step = interval + 1;
            // With an interval of 2 the step is 3, so requests 1, 4 and 7 qualify. The separate
            // case for step 0 avoids a division by zero.
            const bool onStep = step == 0 ? n - 1 == 0 : (n - 1) % step == 0;
            // A missing maximum reads as -1, which no count from 0 upwards is below, so the
            // delayed path needs this setting too.
            if (moveBtnBannerShowCount < maxCount && onStep) {
                hideBannerAd();
                QzUtils::showLog("触发移动Banner的按钮策略！");
                QzUtils::showLog("QzTimer.SetTimeout move_btn_banner_delay_time: " + QzText::of(delay));
                QzTimer::SetTimeout(delay, [location] {
                    QzUtils::showLog("达到延迟出发展示Banner广告");
                    if (!QzUtils::adManager) return;
                    // Set before the banner is requested, so that its success report finds the
                    // flag and moves the button.
                    QzUtils::adManager->isMoveBtnBanner = true;
                    QzUtils::adManager->showBannerAd(location);
                });
                return;
            }
        }
    }
    // The button moves now, using the last known height, so the flag is cleared to keep the coming
    // success report from moving it a second time.
    isMoveBtnBanner = false;
    QzUtils::showLog("Banner按钮被直接移动上去了");
    moveBannerAdButton();
    showBannerAd(location);
}

void QzAdManager::showLoadPageWechatInterstitialAd(const std::string&,
                                                   const std::function<void()>& closeAdOrLoadFailAction) {
    // No build of this game runs in a web player, where the mini-game ad would show.
    if (QzUtils::openAd) QzUtils::showLog("非微信平台直接返回加载异常回调！");
    // Runs before this method returns and whether or not ads are on, so callers can rely on it to
    // continue.
    if (closeAdOrLoadFailAction) closeAdOrLoadFailAction();
}
