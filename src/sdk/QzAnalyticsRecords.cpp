/*
 * Turns level and ad events into the JSON objects sent for analytics. Each record takes its time
 * in the constructor, so waiting in a queue does not change the time reported.
 */
#include "sdk/QzAnalyticsRecords.h"

#include <exception>

#include "sdk/QzClock.h"
#include "sdk/QzUtils.h"

using Json = nlohmann::ordered_json;

std::optional<int> LevelStatus::wireNumber(const std::string& status) {
    if (status == GameStart) return 1;
    if (status == GameWin) return 2;
    if (status == GameFail) return 3;
    if (status == GameSkip) return 4;
    // An unknown text has no number; toJsonData then leaves the status out instead of sending a
    // made-up one.
    return std::nullopt;
}

EventLevelInfo::EventLevelInfo(int level, std::string status)
    : levelID(level), levelStatus(std::move(status)), time(QzClock::nowMilliseconds()) {}

Json EventLevelInfo::toJsonData() const {
    Json object = Json::object();
    object["level_id"] = levelID;
    if (auto number = LevelStatus::wireNumber(levelStatus)) object["status"] = *number;
    object["time"] = time;
    return object;
}

AdEventParameter::AdEventParameter(std::string id, int code_, std::string msg_, std::string tag_)
    : code(code_), msg(std::move(msg_)), tag(std::move(tag_)), adId(std::move(id)) {}

EventAdInfo::EventAdInfo(VnAdType type, VnAdStatus status, std::optional<AdEventParameter> parameter)
    : adType(type), adStatus(status), adEventParameter(std::move(parameter)), time(QzClock::nowMilliseconds()) {}

Json EventAdInfo::toJsonData() const {
    Json object = Json::object();
    object["ad_type"] = static_cast<int>(adType);
    object["ad_status"] = static_cast<int>(adStatus);
    if (adEventParameter) {
        const AdEventParameter& p = *adEventParameter;
        // An empty id is left out at the top level, yet ad_info below still carries adId, even
        // when it is empty.
        if (!p.adId.empty()) object["ad_id"] = p.adId;
        Json info = Json::object();
        info["adId"] = p.adId;
        // 0 is a real code and is sent; only -999 is left out.
        if (p.code != AdEventParameter::kNoCode) info["code"] = p.code;
        if (!p.msg.empty()) info["msg"] = p.msg;
        if (!p.tag.empty()) info["tag"] = p.tag;
        object["ad_info"] = std::move(info);
    }
    object["time"] = time;
    // The event is only usable if its text can be written: strings that are
    // not UTF-8 make that fail.
    try {
        (void)object.dump();
        return object;
    } catch (const std::exception& e) {
        // dump throws on text that is not valid UTF-8. The whole event is given up then, so
        // callers must be ready for an empty object.
        QzUtils::showLog(std::string("EventAdInfo toJsonData erro msg =") + e.what(), QzLogType::Error);
        return Json::object();
    }
}
