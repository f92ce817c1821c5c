/*
 * Passes ad requests on to the Android host, with banner and icon placement sent as JSON text.
 * init has to run first, since it obtains host_; while host_ is null the host calls are skipped,
 * but logging and timers go on as usual. Banners and interstitials are checked against the
 * switches of their location before the host is asked. Repeating timers send the banner and icon
 * requests again until a hide or a newer show clears them.
 */
#include "sdk/QzAdAgentNativeAndroid.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/QzTimer.h"
#include "sdk/QzUtils.h"

void QzAdAgentNativeAndroid::init() {
    std::string error;
    host_ = QzAndroidHost::connect(error);
    if (!host_) QzUtils::showLog("erro JNI类没有找到！ #msg=" + error);
}

void QzAdAgentNativeAndroid::initAdConfig() {
    adConfigs.clear();
    const auto node = QzUtils::getConfigJsonArryValue("ad_location_configs");
    engine::Log::info("ad_location_configs:" + QzUtils::getConfigStrValue("ad_location_configs", "no value"));
    // A missing location array only skips the table; the timed interstitials below are still set
    // up from their own setting.
    if (!node.is_null()) readLocationConfigs(node);
    const int period = QzUtils::getConfigIntValue("interval_time_show_cp", -1);
    if (period > 0) startTimedIntersititial(static_cast<float>(period));
}

void QzAdAgentNativeAndroid::showBannerOnHost(int location, bool isTimeRefresh) {
    if (host_) host_->showBanner(QzAdParame(location, isTimeRefresh).toJson().dump());
}

void QzAdAgentNativeAndroid::showBannerAd(const QzAdParame& p) {
    const QzAdConfig config = configAt(p.location);
    QzUtils::showLog("当前位置服务器Banner的配置：" + config.toString());
    // Hiding here also stops the refresh timer, which would otherwise bring back a banner in a
    // location that forbids it.
    if (!config.show_banner_ad) {
        QzUtils::showLog("当前位置不显示Banner！");
        hideBannerAd();
        return;
    }
    // The first request carries isTimeRefresh false and the timer's repeats carry true, so the
    // host can tell them apart.
    showBannerOnHost(p.location, false);
    if (refreshBannerTimer >= 0) QzTimer::ClearTimer(refreshBannerTimer);
    const int period = QzUtils::getConfigIntValue("banner_refresh_time", -1);
    QzUtils::showLog("服务器Banner 配置：#refreshBannerTime" + std::to_string(period));
    if (period > 0) {
        refreshBannerTimer = QzTimer::SetInterval(
            static_cast<float>(period),
            [this, period, location = p.location] {
                QzUtils::showLog("定时" + std::to_string(period) + "秒刷新Banner！");
                showBannerOnHost(location, true);
            },
            -1);
    }
}

void QzAdAgentNativeAndroid::hideBannerAd() {
    if (refreshBannerTimer >= 0) {
        QzTimer::ClearTimer(refreshBannerTimer);
        refreshBannerTimer = -1;
    }
    if (host_) host_->hideBanner("");
}

void QzAdAgentNativeAndroid::showIntersititialAd(const QzAdParame& p) {
    const QzAdConfig config = configAt(p.location);
    QzUtils::showLog("当前位置服务器插屏的配置：" + config.toString());
    if (!config.show_intersitial_ad) {
        QzUtils::showLog("当前位置不显示插屏！");
        return;
    }
    if (host_) host_->showInterstitial();
}

void QzAdAgentNativeAndroid::showReardVideo(const std::optional<RewardVideoCallBack>&) {
    // cb is not needed here: the manager stores the pair before calling this and runs it when the
    // host's answer arrives.
    if (host_) host_->showVideo();
}

void QzAdAgentNativeAndroid::showNativeIcon(QzAdParame& p) {
    // Changes the caller's record: the screen size is brought up to date and the parent dropped,
    // as the JSON form never carries one.
    p.winSizeWidth = engine::app().screenWidth;
    p.winSizeHeight = engine::app().screenHeight;
    p.parent.reset();
    if (host_) host_->showNativeIcon(p.toJson().dump());
    if (refreshIconTimer >= 0) QzTimer::ClearTimer(refreshIconTimer);
    int period = QzUtils::getConfigIntValue("native_icon_refresh_time", 15);
    QzUtils::showLog("服务器原生悬浮ICON 配置：#native_icon_refresh_time=" + std::to_string(period));
    // Any period up to 3, including 0 and negative values, becomes 15; 4 is the smallest that is
    // kept.
    if (period <= 3) {
        QzUtils::showLog("悬浮ICON必须大于3秒，当前默认为15秒刷新");
        period = 15;
    }
    // The JSON is built once, when the timer starts, so each refresh repeats the same placement
    // and screen size even if p changes later.
    refreshIconTimer = QzTimer::SetInterval(
        static_cast<float>(period),
        [this, period, json = p.toJson().dump()] {
            QzUtils::showLog("定时" + std::to_string(period) + "秒刷新ICON！");
            if (host_) host_->showNativeIcon(json);
        },
        -1);
}

void QzAdAgentNativeAndroid::hideNativeIcon() {
    if (refreshIconTimer >= 0) {
        QzTimer::ClearTimer(refreshIconTimer);
        refreshIconTimer = -1;
    }
    if (host_) host_->hideNativeIcon();
}

void QzAdAgentNativeAndroid::showIntersititialVideoAd() {
    if (host_) host_->showFullScreenVideo();
}
