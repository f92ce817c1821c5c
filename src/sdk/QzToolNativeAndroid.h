#pragma once

#include <memory>

#include "sdk/QzAndroidHost.h"
#include "sdk/QzTool.h"

// The tool of the Android branch: every request goes to the host.
class QzToolNativeAndroid : public QzTool {
public:
    QzToolNativeAndroid();

    void init(const nlohmann::ordered_json& configJsonData) override;
    void jumpMoreGame() override;
    void jumpPravicy() override;
    void exitGame() override;
    void vibrate(VibrateType type) override;
    // The host gives no device information; the answer never comes.
    void getDeviceInfo(nlohmann::ordered_json& data, DeviceInfoCallBack callBack) override;
    void showQzRealNameAuthPanel() override;
    void ReportLevel(const std::string& levelStatus, int level) override;
    void sendEvent(const std::string&) override {}

private:
    std::shared_ptr<QzAndroidHost> host_;
};
