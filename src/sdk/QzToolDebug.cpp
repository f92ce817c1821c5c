/*
 * Stands in for the platform: requests become log lines, and start-up runs through the analytics
 * client's log-in. init() hands over a callback that ends in QzUtils::emitServerInit() on success
 * and on failure alike, which releases the actions waiting for the SDK.
 */
#include "sdk/QzToolDebug.h"

#include "engine/core/Engine.h"
#include "sdk/QzUtils.h"

QzToolDebug::QzToolDebug(std::unique_ptr<QzAnalyticsClient> analytics) : analytics_(std::move(analytics)) {}

void QzToolDebug::init(const nlohmann::ordered_json&) {
    // A failed log-in still starts the SDK, on the local configuration.
    analytics_->login([](bool ok, const std::string&) {
        // The callback captures nothing of this tool, so an answer arriving late uses only the
        // static side of QzUtils.
        if (ok)
            QzUtils::showLog("测试模式拉取配置成功");
        else
            QzUtils::showLog("测试模式拉取配置失败", QzLogType::Error);
        QzUtils::emitServerInit();
    });
}

void QzToolDebug::jumpMoreGame() { QzUtils::showLog("点击了更多游戏挂件"); }

void QzToolDebug::jumpPravicy() { QzUtils::showLog("点击了隐私协议挂件"); }

void QzToolDebug::exitGame() { QzUtils::showLog("调用退出游戏功能"); }

void QzToolDebug::vibrate(VibrateType type) {
    QzUtils::showLog(type == VibrateType::Short ? "调用了短震动" : "调用了长震动");
    // Off the phone a connected game controller buzzes instead.
    if (engine::Engine::exists())
        engine::input().rumble(type == VibrateType::Short ? 0.5f : 0.8f, type == VibrateType::Short ? 0.15f : 0.4f);
}

void QzToolDebug::getDeviceInfo(nlohmann::ordered_json&, DeviceInfoCallBack callBack) {
    if (callBack) callBack(true, "微信获取设备信息完成");
}

void QzToolDebug::ReportLevel(const std::string& levelStatus, int level) {
    QzUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level) +
                     "，成功！");
}
