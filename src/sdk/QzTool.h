#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/VibrateType.h"

// The SDK's non-ad platform work: completing start-up, the publisher's
// pages, vibration, exit, real-name authentication and device information.
class QzTool {
public:
    using DeviceInfoCallBack = std::function<void(bool, const std::string&)>;

    virtual ~QzTool() = default;

    // Ends with QzUtils::emitServerInit(), now or once the server answered.
    virtual void init(const nlohmann::ordered_json& configJsonData) = 0;
    virtual void jumpMoreGame() = 0;
    virtual void jumpPravicy() = 0;
    virtual void exitGame() = 0;
    virtual void vibrate(VibrateType type) = 0;
    virtual void getDeviceInfo(nlohmann::ordered_json& data, DeviceInfoCallBack callBack) = 0;
    virtual void showQzRealNameAuthPanel() = 0;
    virtual void ReportLevel(const std::string& levelStatus, int level) = 0;
    // Part of every tool; no platform does anything with it.
    virtual void sendEvent(const std::string& key) = 0;
};
