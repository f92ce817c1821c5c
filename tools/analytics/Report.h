#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One request body of the analytics protocol, checked member by member.
struct Report {
    struct LevelEvent {
        int levelId = 0;
        std::optional<int> status; // 1 start, 2 complete, 3 fail, 4 skip
        std::int64_t time = 0;
    };
    struct CustomEvent {
        std::string key;
        int valueType = 0;
        std::optional<std::string> value; // the JSON text of "event_value"
    };
    struct AdEvent {
        int type = 0;
        int status = 0;
        std::optional<std::string> adId;
        std::int64_t time = 0;
    };

    std::string path; // "as/login/v2", "ae/ad", "ae/event" or "ae/glevel"
    std::string body; // the JSON text as it came (deciphered)
    bool enciphered = false;
    std::string appId;
    std::string uuid;
    int uid = -1;
    std::optional<LevelEvent> level;
    std::optional<CustomEvent> custom;
    std::vector<AdEvent> ads;

    // The paths a body may be posted to.
    static bool knownPath(const std::string& path);
    // The report a request object makes at path, or nothing with problem
    // naming the first member that is missing or wrong.
    static std::optional<Report> read(const std::string& path, const nlohmann::ordered_json& object,
                                      bool enciphered, std::string& problem);
};
