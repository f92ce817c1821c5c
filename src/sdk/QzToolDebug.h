#pragma once

#include <memory>

#include "sdk/QzAnalyticsClient.h"
#include "sdk/QzTool.h"

// The tool of the editor and every other platform: start-up waits for the
// analytics log-in; the platform requests are logged, and a vibration also
// rumbles a connected game controller.
class QzToolDebug : public QzTool {
public:
    explicit QzToolDebug(std::unique_ptr<QzAnalyticsClient> analytics);

    void init(const nlohmann::ordered_json& configJsonData) override;
    void jumpMoreGame() override;
    void jumpPravicy() override;
    // The program keeps running.
    void exitGame() override;
    void vibrate(VibrateType type) override;
    // Answers at once, leaving data as it is.
    void getDeviceInfo(nlohmann::ordered_json& data, DeviceInfoCallBack callBack) override;
    // There is no real-name panel off Android.
    void showQzRealNameAuthPanel() override {}
    void ReportLevel(const std::string& levelStatus, int level) override;
    void sendEvent(const std::string&) override {}

private:
    std::unique_ptr<QzAnalyticsClient> analytics_;
};
