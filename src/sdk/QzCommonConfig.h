#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "sdk/QzDebugConfig.h"
#include "sdk/QzNativeAndroidConfig.h"
#include "sdk/QzOtherConfig.h"
#include "sdk/QzWechatConfig.h"

// The parsed local configuration: only the running branch's record is made.
class QzCommonConfig {
public:
    std::unique_ptr<QzWechatConfig> wechatConfig;
    std::unique_ptr<QzDebugConfig> debugConfig;
    std::unique_ptr<QzNativeAndroidConfig> androidConfig;
    QzOtherConfig otherConfig;

    // Checks the active configuration for the running branch and fills its
    // record; false (with the reason logged) when the SDK must not start.
    bool init_local_config(const nlohmann::ordered_json* data);
};
