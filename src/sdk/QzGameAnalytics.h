#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/QzAnalyticsRecords.h"
#include "sdk/VnAdStatus.h"
#include "sdk/VnAdType.h"

// Reports level starts, wins and losses, custom events and ad events for the
// publisher, and picks the ad that follows a finished level. On Android the
// host reports; elsewhere the SDK posts JSON to the analytics server itself
// (a log-in first, ad events in batches every 10 s). Development mode sends
// nothing.
class QzGameAnalytics {
public:
    using Json = nlohmann::ordered_json;
    // (answered, answer text or error text)
    using CallBack = std::function<void(bool, const std::string&)>;

    // The ad-event queue, oldest first; it lives in memory only.
    static inline std::vector<EventAdInfo> eventAdList;
    // A batch of the queue is on its way.
    static inline bool isProcessQueue = false;

    // gameName may be empty.
    static void GameStart(int level, const std::string& gameName);
    // The game-over ad rule runs first, whatever the reporting switch says.
    static void GameWin(int level, const std::string& gameName);
    static void GameFail(int level, const std::string& gameName);

    static void EventWithName(const std::string& name);
    static void EventWithNameAndstringValue(const std::string& name, const std::string& value);
    static void EventWithNameAndIntValue(const std::string& name, float value);
    static void EventWithNameAndJsonValue(const std::string& name, const Json& value);
    static void EventAd(VnAdType type, VnAdStatus status);
    static void EventAdWithObj(VnAdType type, VnAdStatus status, const AdEventParameter& parameter);

    // status is a LevelStatus text. A video after every N-th level
    // ("auto_video_interval") of the kind the configuration says, otherwise
    // an interstitial at the game-over location.
    static void showGameOverAd(const std::string& status, int level);

    // cb(ok, text) once the log-in is over: at once with (true, "") in
    // development mode; never when the device information is refused.
    static void login(CallBack cb);
    // Posts data's JSON text as the form field "data"; cb(true, answer) or
    // cb(false, error). logAnswer false keeps the answer out of the log.
    static void connect(const std::string& url, const Json& data, CallBack cb, bool logAnswer = true);
    // The server's answer to the log-in: its player id and app_data are
    // taken when they are sound, then cb(true, answer).
    static void onLoginAnswer(const std::string& answer, const CallBack& cb);

    // Members every request carries; makes and stores this installation's
    // UUID when there is none yet.
    static Json getStaticParameters();
    // One tick of the ad-event task.
    static void processAdEventQueue();

    // Forgets the queue and stops the ad-event task (the SDK ends).
    static void reset();

private:
    static bool checkSwitch();
    static void reportLevel(const char* name, const char* status, int level, const std::string& gameName);
    static void reportCustomEvent(const std::string& name, int valueType, const Json* value);
    static void startAdEventTask();

    static inline int adEventTimer_ = 0;
};
