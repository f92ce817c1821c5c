/*
 * Carries the tool's requests to the Android host connected in the constructor. The platform
 * requests write their log line first and then call the host, so without a connection they still
 * show in the log but do nothing more. Start-up needs no answer to wait for and reports completion
 * directly.
 */
#include "sdk/QzToolNativeAndroid.h"

#include <exception>

#include "sdk/QzUtils.h"

QzToolNativeAndroid::QzToolNativeAndroid() {
    std::string error;
    // A failed connection leaves host_ null, which is why each use of it is guarded.
    host_ = QzAndroidHost::connect(error);
}

void QzToolNativeAndroid::init(const nlohmann::ordered_json&) {
    // The host has already fetched the server configuration.
    try {
        // The waiting actions run inside this call, so the catch also covers their exceptions;
        // commonIsInit is already true by then.
        QzUtils::emitServerInit();
    } catch (const std::exception& e) {
        QzUtils::showLog(std::string("erro 初始化安卓端工具类异常！ #msg=") + e.what());
    }
}

void QzToolNativeAndroid::jumpMoreGame() {
    QzUtils::showLog("点击了更多游戏挂件");
    if (host_) host_->showNativeMoreGame();
}

void QzToolNativeAndroid::jumpPravicy() {
    QzUtils::showLog("点击了隐私协议挂件");
    if (host_) host_->showPrivacyAgreement();
}

void QzToolNativeAndroid::exitGame() {
    QzUtils::showLog("调用退出游戏功能");
    if (host_) host_->gameExit();
}

void QzToolNativeAndroid::vibrate(VibrateType type) {
    if (type == VibrateType::Short) {
        QzUtils::showLog("调用了短震动");
        if (host_) host_->vibrateShort();
    } else {
        QzUtils::showLog("调用了长震动");
        if (host_) host_->vibrateLong();
    }
}

void QzToolNativeAndroid::getDeviceInfo(nlohmann::ordered_json&, DeviceInfoCallBack) {}

void QzToolNativeAndroid::showQzRealNameAuthPanel() {
    QzUtils::showLog("调用原生实名制认证弹窗");
    if (host_) host_->showRealNameAuthPanel("");
}

void QzToolNativeAndroid::ReportLevel(const std::string& levelStatus, int level) {
    QzUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level));
    // The host takes the level first and the status second, the reverse of this method.
    if (host_) host_->eventLevel(level, levelStatus);
}
