#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/VnAdStatus.h"
#include "sdk/VnAdType.h"

// How a level run ended (or began), as texts; the server counts them 1 to 4.
struct LevelStatus {
    static constexpr const char* GameStart = "start";
    static constexpr const char* GameWin = "complete";
    static constexpr const char* GameFail = "fail";
    static constexpr const char* GameSkip = "skip";

    // 1 to 4 for the four texts above, nothing for any other text.
    static std::optional<int> wireNumber(const std::string& status);
};

// One level report, stamped when it is made.
struct EventLevelInfo {
    int levelID = 0;
    std::string levelStatus;
    std::int64_t time = 0;

    EventLevelInfo(int level, std::string status);
    // "level_id", "status" (left out for an unknown text), "time".
    nlohmann::ordered_json toJsonData() const;
};

// Detail of an ad event; code -999 means no code.
struct AdEventParameter {
    static constexpr int kNoCode = -999;

    int code = kNoCode;
    std::string msg;
    std::string tag;
    std::string adId;

    explicit AdEventParameter(std::string id, int code = kNoCode, std::string msg = {}, std::string tag = {});
};

// One queued ad event, stamped when it is made.
struct EventAdInfo {
    VnAdType adType;
    VnAdStatus adStatus;
    std::optional<AdEventParameter> adEventParameter;
    std::int64_t time = 0;

    EventAdInfo(VnAdType type, VnAdStatus status, std::optional<AdEventParameter> parameter = std::nullopt);
    // "ad_type", "ad_status", "ad_id" (non-empty ids only), "ad_info" (with a
    // parameter), "time". An event that cannot be written as JSON text is
    // logged and becomes an empty object.
    nlohmann::ordered_json toJsonData() const;
};
