/*
 * Reports log-ins, ad events, level results and custom events to the analytics server, or on
 * Android hands level and custom events to the Java host. Server requests start from
 * getStaticParameters and leave through connect, which writes the JSON, enciphers it if the
 * settings ask for that, and posts it. Ad events are different: they collect in eventAdList, and a
 * timer started by a good log-in sends them in batches, one at a time under isProcessQueue. The
 * log-in also stores the uid that later reports carry and replaces the server configuration that
 * showGameOverAd reads.
 */
#include "sdk/QzGameAnalytics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <string_view>

#include "engine/assets/JsonText.h"
#include "sdk/PlatUtils.h"
#include "sdk/QZLocalStorage.h"
#include "sdk/QzAESUtils.h"
#include "sdk/QzAdLocation.h"
#include "sdk/QzAndroidHost.h"
#include "sdk/QzConstant.h"
#include "sdk/QzDeploymentSettings.h"
#include "sdk/QzText.h"
#include "sdk/QzTimer.h"
#include "sdk/QzUtils.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr float kAdEventInterval = 10;

void analyticsLog(const std::string& message) { QzUtils::showLog("[VnAnalytics] --- " + message); }

// Joins without a separator, since analyticsBaseUrl ends in "/"; path must not start with one.
std::string serverUrl(const char* path) { return QzDeploymentSettings::current().analyticsBaseUrl + path; }

// Null when the connection fails, with the reason logged; callers then drop the event.
std::shared_ptr<QzAndroidHost> androidHost() {
    std::string error;
    auto host = QzAndroidHost::connect(error);
    if (!host) QzUtils::showLog("无法连接原生端上报：" + error, QzLogType::Error);
    return host;
}

// Members of `first`, then those of `second`.
Json joined(Json first, const Json& second) {
    // On a key both have, the value of second wins but the member keeps its place from first.
    for (const auto& [key, value] : second.items()) first[key] = value;
    return first;
}

// The answer's "code" when it is a JSON object with an integer code.
std::optional<int> answerCode(const Json& answer) {
    // An empty result is not equal to 0, so comparing it with 0 treats a damaged answer like a
    // refused one.
    if (!answer.is_object()) return std::nullopt;
    auto it = answer.find("code");
    if (it == answer.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

// An id the settings store keeps exactly (its entries are 32-bit).
bool fitsTheStore(const Json& id) {
    // Unsigned ids are tested first because reading a huge one as int64 could wrap: 2^64 - 1 would
    // turn into -1 and seem to fit. So 2147483647 passes and 2147483648 does not.
    if (id.is_number_unsigned()) return id.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    const auto v = id.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// The report answers are only logged.
QzGameAnalytics::CallBack logAnswer(std::string success, std::string failure) {
    // The lambda owns both texts, because the answer may come after the caller's strings are gone.
    return [success = std::move(success), failure = std::move(failure)](bool ok, const std::string& text) {
        analyticsLog((ok ? success : failure) + text);
    };
}

} // namespace

// --- switch and parameters ------------------------------------------------------

bool QzGameAnalytics::checkSwitch() {
    // The order matters: debug mode turns reports off whatever else is set, and Android needs no
    // vn_app_id here because the check for it comes later.
    if (PlatUtils::isDebug) {
        analyticsLog("测试模式下，不进行服务器上报！");
        return false;
    }
    if (PlatUtils::isAndroid) return true;
    if (QzUtils::config && !QzUtils::config->otherConfig.vn_app_id.empty()) return true;
    analyticsLog("vn_app_id 未配置，不进行上报！");
    return false;
}

Json QzGameAnalytics::getStaticParameters() {
    std::string uuid = QZLocalStorage::getString(QzConstant::ST_KEY_UUID);
    // The id is made once and read from the store from then on. An empty result is not stored, so
    // the next call tries again.
    if (uuid.empty()) {
        uuid = QzUtils::agenerteUUID();
        if (!uuid.empty()) QZLocalStorage::setString(QzConstant::ST_KEY_UUID, uuid);
    }
    Json p = Json::object();
    p["app_id"] = QzUtils::config ? QzUtils::config->otherConfig.vn_app_id : std::string();
    p["sdk_version"] = QzUtils::version;
    p["app_type"] = 3;
    p["country"] = "CN";
    p["uuid"] = uuid;
    // -1 goes out until a log-in has stored a uid.
    p["uid"] = QZLocalStorage::getInt(QzConstant::ST_KEY_UID, -1);
    // Tells the server how to read the form field, so it must come from the same setting that
    // connect tests before enciphering.
    p["is_aes"] = QzDeploymentSettings::current().encipherReports;
    // When neither branch applies, channel, app_version and wup_app_id are left out of the request
    // altogether.
    if (PlatUtils::isWechat && QzUtils::config && QzUtils::config->wechatConfig) {
        p["channel"] = "wechat";
        p["app_version"] = QzUtils::config->wechatConfig->version;
        p["wup_app_id"] = QzUtils::config->wechatConfig->appId;
    } else if (PlatUtils::isDebug) {
        p["channel"] = "test";
        p["app_version"] = "1.0.0";
        p["wup_app_id"] = "test";
    }
    return p;
}

// --- sending ------------------------------------------------------------------

void QzGameAnalytics::connect(const std::string& url, const Json& data, CallBack cb, bool logAnswer) {
    std::string text;
    try {
        text = data.dump();
    } catch (const std::exception& e) {
        // A text that is not UTF-8 cannot go out as JSON.
        QzUtils::showLog("[VnAnalytics] --- 上报数据无法写成JSON：" + std::string(e.what()), QzLogType::Error);
        if (cb) cb(false, e.what());
        return;
    }
    // Written before enciphering, so the log shows the JSON and not its Base64 form.
    analyticsLog("connect: #url" + url + " #paramer:" + text);
    if (QzDeploymentSettings::current().encipherReports) {
        try {
            text = QzAESUtils::AESEncrypt(text);
        } catch (const QzAESUtils::Error& e) {
            // Never sent in the clear when the deployment asks for ciphertext.
            QzUtils::showLog("[VnAnalytics] --- 上报数据无法加密：" + std::string(e.what()), QzLogType::Error);
            if (cb) cb(false, e.what());
            return;
        }
    }
    // Joins the request's two outcomes into the single (ok, text) callback. Each lambda holds its
    // own copy of cb, which may be empty. Inside this method the parameter logAnswer hides the
    // free function of that name.
    HttpRequestCallBack answer(
        [cb](const std::string& body) {
            if (cb) cb(true, body);
        },
        [cb](const std::string& error) {
            if (cb) cb(false, error);
        });
    QzUtils::sendPostRequest(url, {{"data", text}}, std::move(answer), logAnswer);
}

// --- log-in -------------------------------------------------------------------

void QzGameAnalytics::login(CallBack cb) {
    analyticsLog("调用登录接口");
    if (PlatUtils::isDebug) {
        if (cb) cb(true, "");
        return;
    }
    // The callback below sends the parameters as they stand once the device information is ready,
    // which may be after login has returned; shared ownership keeps them alive until then.
    auto parameters = std::make_shared<Json>(getStaticParameters());
    auto onDeviceInfo = [parameters, cb](bool ok, const std::string& text) {
        if (!ok) {
            analyticsLog(text);
            return;
        }
        analyticsLog("获取设备信息完成！");
        connect(
            serverUrl("as/login/v2"), *parameters,
            [cb](bool answered, const std::string& answer) {
                if (!answered) {
                    analyticsLog("登录失败!");
                    if (cb) cb(false, answer);
                    return;
                }
                onLoginAnswer(answer, cb);
            },
            false);
    };
    if (QzUtils::qzTool)
        QzUtils::qzTool->getDeviceInfo(*parameters, onDeviceInfo);
    else
        onDeviceInfo(false, "获取设备信息失败");
}

void QzGameAnalytics::onLoginAnswer(const std::string& answer, const CallBack& cb) {
    // Read within bounds: the answer's app_data is copied and walked later.
    std::string error;
    // Text that cannot be parsed becomes a discarded value, which is not an object, so it fails
    // the code check and reaches the last branch.
    const Json parsed = engine::parseJsonText(answer, error).value_or(Json(Json::value_t::discarded));
    if (answerCode(parsed) == 0) {
        // Points into parsed and is set only for an integer. The contains calls come first because
        // operator[] on a const object must not be given a missing key.
        const Json* uid = nullptr;
        if (parsed.contains("data") && parsed["data"].is_object() && parsed["data"].contains("uid") &&
            parsed["data"]["uid"].is_number_integer())
            uid = &parsed["data"]["uid"];
        const Json* appData = parsed.contains("app_data") ? &parsed["app_data"] : nullptr;
        // Every check comes before the first write, so an answer with a usable uid but a bad
        // app_data changes neither.
        if (!uid) {
            QzUtils::showLog("[VnAnalytics] --- 登录返回缺少整数 data.uid，不更新玩家标识", QzLogType::Error);
        } else if (!fitsTheStore(*uid)) {
            // The player's id is kept as a 32-bit entry: a larger one would
            // be stored cut down to another player's (2^40 as 0).
            QzUtils::showLog("[VnAnalytics] --- 登录返回的 data.uid 超出可保存的范围：" + uid->dump() + "，不更新玩家标识",
                             QzLogType::Error);
        } else if (appData && !appData->is_object()) {
            QzUtils::showLog("[VnAnalytics] --- 登录返回的 app_data 不是JSON对象，不更新配置", QzLogType::Error);
        } else {
            // The answer may carry the whole server configuration: only its
            // member names go to the log.
            std::string members;
            for (const auto& [key, value] : parsed.items()) members += (members.empty() ? "" : ",") + key;
            analyticsLog("登录成功! >>result:{" + members + "} #uid=" + uid->dump());
            QZLocalStorage::setInt(QzConstant::ST_KEY_UID, uid->get<int>());
            if (appData) {
                // Replaces the whole configuration rather than merging into it; an answer without
                // app_data leaves the earlier one in force.
                QzUtils::configJsonData = *appData;
                QzUtils::show_log_to_console = QzUtils::getConfigBooleanValue("show_log_to_console", false);
            }
            // Ad events queued before the log-in have been waiting in eventAdList for this timer.
            startAdEventTask();
        }
    } else if (!parsed.is_object()) {
        QzUtils::showLog("[VnAnalytics] --- 登录返回的不是JSON对象", QzLogType::Error);
        // What was wrong with it, for a developer (gated as Warn lines are).
        if (!error.empty()) QzUtils::showLog("[VnAnalytics] --- as/login/v2 " + error, QzLogType::Warn);
    }
    // True says that the server answered, not that it accepted the log-in: a refusal or a damaged
    // answer also arrives here, and the caller finds it in the text.
    if (cb) cb(true, answer);
}

// --- ad events ------------------------------------------------------------------

void QzGameAnalytics::EventAd(VnAdType type, VnAdStatus status) {
    // With reporting off the event is dropped, not kept for later.
    if (checkSwitch()) eventAdList.emplace_back(type, status);
}

void QzGameAnalytics::EventAdWithObj(VnAdType type, VnAdStatus status, const AdEventParameter& parameter) {
    if (checkSwitch()) eventAdList.emplace_back(type, status, parameter);
}

void QzGameAnalytics::startAdEventTask() {
    // A second log-in must not start a second timer. GetTimer is asked as well, so an id whose
    // timer is gone does not block a new start.
    if (adEventTimer_ && QzTimer::GetTimer(adEventTimer_)) return;
    adEventTimer_ = QzTimer::SetInterval(kAdEventInterval, processAdEventQueue, 0);
}

void QzGameAnalytics::processAdEventQueue() {
    analyticsLog("处理广告事件队列：#length=" + std::to_string(eventAdList.size()) +
                 " #isProcessQueue=" + QzText::of(isProcessQueue));
    // Events leave the list only after a good answer, so a second batch started while one is away
    // would send the same events twice.
    if (isProcessQueue || eventAdList.empty()) return;
    // Set before connect, which can answer at once when the data cannot be written or enciphered;
    // set afterwards, it would undo the callback's reset and stop all later batches.
    isProcessQueue = true;
    // The callback removes exactly this many from the front: with 5 sent and 2 added meanwhile,
    // the 2 remain. The std::min there covers a list that reset() emptied before the answer came,
    // when nothing may be erased.
    const std::size_t n = eventAdList.size();
    Json events = Json::array();
    for (std::size_t i = 0; i < n; ++i) events.push_back(eventAdList[i].toJsonData());
    Json request = getStaticParameters();
    // The batch travels as a string that holds a JSON array, not as a nested array.
    request["ad_data"] = events.dump();
    connect(serverUrl("ae/ad"), request, [n](bool answered, const std::string& answer) {
        std::string error;
        // A failed request takes the same way as an unreadable answer: no code, so the events stay
        // listed for the next tick.
        const Json parsed = answered ? engine::parseJsonText(answer, error).value_or(Json(Json::value_t::discarded))
                                     : Json(Json::value_t::discarded);
        // What was wrong with it, for a developer (gated as Warn lines are).
        if (!error.empty()) QzUtils::showLog("[VnAnalytics] --- ae/ad " + error, QzLogType::Warn);
        if (answerCode(parsed) == 0) {
            // Events queued while the batch was away stay for the next one.
            eventAdList.erase(eventAdList.begin(),
                              eventAdList.begin() + static_cast<std::ptrdiff_t>(std::min(n, eventAdList.size())));
            analyticsLog("上报广告事件队列成功!");
        } else {
            analyticsLog("上报广告事件队列失败！");
        }
        // Cleared on success and failure alike; otherwise one failed batch would block the queue
        // for good.
        isProcessQueue = false;
    });
}

// --- level events -----------------------------------------------------------------

void QzGameAnalytics::GameStart(int level, const std::string& gameName) {
    reportLevel("GameStart", LevelStatus::GameStart, level, gameName);
}

void QzGameAnalytics::GameWin(int level, const std::string& gameName) {
    reportLevel("GameWin", LevelStatus::GameWin, level, gameName);
}

void QzGameAnalytics::GameFail(int level, const std::string& gameName) {
    reportLevel("GameFail", LevelStatus::GameFail, level, gameName);
}

void QzGameAnalytics::reportLevel(const char* name, const char* status, int level, const std::string& gameName) {
    // With openAd off, neither the ad nor the report happens.
    if (!QzUtils::openAd) return;
    if (gameName.empty())
        QzUtils::showLog(std::string(name) + " #level=" + std::to_string(level));
    else
        QzUtils::showLog(std::string(name) + " 游戏名: " + gameName + ", 关卡数：" + std::to_string(level));
    // Comes before checkSwitch, so the ad for a finished level does not depend on reporting being
    // on. The string_view makes this compare characters; two plain pointers would compare
    // addresses.
    if (std::string_view(status) != LevelStatus::GameStart) showGameOverAd(status, level);
    if (!checkSwitch()) return;
    if (PlatUtils::isAndroid) {
        if (auto host = androidHost()) {
            // An empty name selects the host's two-argument overload.
            if (gameName.empty())
                host->eventLevel(level, status);
            else
                host->eventLevel(level, status, gameName);
        }
        return;
    }
    connect(serverUrl("ae/glevel"), joined(EventLevelInfo(level, status).toJsonData(), getStaticParameters()),
            logAnswer("上报关卡事件成功:", "上报关卡事件失败:"));
}

void QzGameAnalytics::showGameOverAd(const std::string& status, int level) {
    const int every = QzUtils::getConfigIntValue("auto_video_interval", -1);
    const std::string showType = QzUtils::getConfigStrValue("auto_video_show_type", "all");
    const std::string videoType = QzUtils::getConfigStrValue("auto_video_type", "full_video");
    // With an interval of 3 and type "success", a win on level 6 gets a video, while a fail on
    // level 6 or a win on level 7 gets the plain interstitial. Testing every >= 1 first keeps the
    // default -1 from matching and a configured 0 from dividing.
    const bool video = every >= 1 && level % every == 0 &&
                       (showType == "all" || (showType == "success" && status == LevelStatus::GameWin) ||
                        (showType == "fail" && status == LevelStatus::GameFail));
    if (!QzUtils::adManager) return;
    // Any type other than "reward_video" falls to the interstitial video below.
    if (video && videoType == "reward_video") {
        QzUtils::showLog("结算显示激励视频广告！");
        QzUtils::adManager->showReardVideoAd();
    } else if (video) {
        QzUtils::showLog("结算显示插屏视频广告！");
        QzUtils::adManager->showIntersitialVideoAd();
    } else {
        QzUtils::showLog("结算显示插屏广告！");
        QzUtils::adManager->showIntersititialAd(QzAdLocation::Over);
    }
}

// --- custom events ------------------------------------------------------------------

void QzGameAnalytics::EventWithName(const std::string& name) {
    QzUtils::showLog("上报自定义事件:" + name);
    if (!checkSwitch()) return;
    if (PlatUtils::isAndroid) {
        if (auto host = androidHost()) host->eventWithName(name);
        return;
    }
    reportCustomEvent(name, 0, nullptr);
}

void QzGameAnalytics::EventWithNameAndstringValue(const std::string& name, const std::string& value) {
    if (!checkSwitch()) return;
    QzUtils::showLog("上报带字符串参数自定义事件:#name=" + name + " #value=" + value);
    if (PlatUtils::isAndroid) {
        if (auto host = androidHost()) host->eventWithNameAndstringValue(name, value);
        return;
    }
    // Wraps the text as a JSON string, so dumping it later adds the quotes and escapes. The
    // pointer passed on is needed only during the call, since reportCustomEvent copies the value.
    const Json json = value;
    reportCustomEvent(name, 2, &json);
}

void QzGameAnalytics::EventWithNameAndIntValue(const std::string& name, float value) {
    if (!checkSwitch()) return;
    // Used for the log and, further down, parsed back into the number for the server. NaN and
    // infinity have no JSON spelling and go out as null; the Android host gets the float itself.
    const std::string text = QzText::of(value);
    QzUtils::showLog("上报带数字参数自定义事件:#name=" + name + " #value=" + text);
    if (PlatUtils::isAndroid) {
        if (auto host = androidHost()) host->eventWithNameAndIntValue(name, value);
        return;
    }
    // Through its shortest text, so 0.1f goes out as 0.1 and not as the
    // double nearest to the float.
    const Json json = std::isfinite(value) ? Json::parse(text, nullptr, false) : Json(nullptr);
    reportCustomEvent(name, 1, &json);
}

void QzGameAnalytics::EventWithNameAndJsonValue(const std::string& name, const Json& value) {
    if (!checkSwitch()) return;
    std::string text;
    // dump() throws on text that is not UTF-8; the event is then dropped with an error line and
    // the exception does not reach the game.
    try {
        text = value.dump();
    } catch (const std::exception& e) {
        QzUtils::showLog("[VnAnalytics] --- 自定义事件的JSON值无法写成文本：" + std::string(e.what()),
                         QzLogType::Error);
        return;
    }
    QzUtils::showLog("上报带JSON对象参数自定义事件:#name=" + name + " #value=" + text);
    if (PlatUtils::isAndroid) {
        if (auto host = androidHost()) host->eventWithNameAndJsonValue(name, text);
        return;
    }
    // Sent as a string holding JSON, so {"a":1} arrives as a text that the receiver has to parse
    // again.
    const Json json = text;
    reportCustomEvent(name, 3, &json);
}

// The value types used here are 0 for none, 1 for a number, 2 for a string and 3 for JSON text. A
// null value leaves event_value out of the request.
void QzGameAnalytics::reportCustomEvent(const std::string& name, int valueType, const Json* value) {
    Json event = Json::object();
    event["event_key"] = name;
    event["event_type"] = 2;
    if (value) event["event_value"] = *value;
    event["event_value_type"] = valueType;
    connect(serverUrl("ae/event"), joined(std::move(event), getStaticParameters()),
            logAnswer("上报自定义事件成功:", "上报自定义事件失败:"));
}

void QzGameAnalytics::reset() {
    eventAdList.clear();
    // Without this, a batch still unanswered at the reset would hold back the first one
    // afterwards.
    isProcessQueue = false;
    if (adEventTimer_) QzTimer::ClearTimer(adEventTimer_);
    // Zero means no timer, so the next startAdEventTask begins a new one.
    adEventTimer_ = 0;
}
