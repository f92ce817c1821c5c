/*
 * Plain values with no behaviour of their own: version starts as 1.0.0, and both JSON members
 * start as null.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The mini-game branch's required configuration.
struct QzWechatConfig {
    std::string appId;
    std::string version = "1.0.0";
    std::string reward_video_pos_id;
    nlohmann::ordered_json bannerAdConfigs;
    nlohmann::ordered_json intersitialAdConfigs;
};
