/*
 * Stands in for an ad network by drawing placeholders through QzUtils and reporting a rewarded
 * video as successful at once. Banner and interstitial requests first look up the switches of
 * their location, which initAdConfig loads from the server configuration. Banner and icon each own
 * one repeating timer, and a negative handle means there is no timer to clear. A new show
 * therefore clears the old timer before it starts another.
 */
#include "sdk/QzAdAgentDebug.h"

#include "sdk/QzTimer.h"
#include "sdk/QzUtils.h"

void QzAdAgentDebug::initAdConfig() {
    adConfigs.clear();
    const auto node = QzUtils::getConfigJsonArryValue("ad_location_configs");
    // Without location entries this returns before interval_time_show_cp is read, so no timed
    // interstitials start.
    if (node.is_null()) return;
    readLocationConfigs(node);
    const float period = QzUtils::getConfigFloatValue("interval_time_show_cp", -1);
    if (period > 0) startTimedIntersititial(period);
}

void QzAdAgentDebug::showBannerAd(const QzAdParame& p) {
    const QzAdConfig config = configAt(p.location);
    QzUtils::showLog("当前位置服务器Banner的配置：" + config.toString());
    // A location that is switched off also takes down a banner left over from another location.
    if (!config.show_banner_ad) {
        QzUtils::showLog("当前位置不显示Banner！");
        hideBannerAd();
        return;
    }
    QzUtils::createNativeBanner();
    if (refreshBannerTimer >= 0) QzTimer::ClearTimer(refreshBannerTimer);
    const int period = QzUtils::getConfigIntValue("banner_refresh_time", -1);
    QzUtils::showLog("服务器Banner 配置：#refreshBannerTime:" + std::to_string(period));
    if (period > 0) {
        refreshBannerTimer = QzTimer::SetInterval(
            static_cast<float>(period),
            [period] {
                QzUtils::showLog("定时" + std::to_string(period) + "秒刷新Banner！");
                QzUtils::createNativeBanner();
            },
            -1);
    }
}

void QzAdAgentDebug::hideBannerAd() {
    if (refreshBannerTimer >= 0) {
        QzTimer::ClearTimer(refreshBannerTimer);
        refreshBannerTimer = -1;
    }
    QzUtils::destroyBanner();
}

void QzAdAgentDebug::showIntersititialAd(const QzAdParame& p) {
    const QzAdConfig config = configAt(p.location);
    QzUtils::showLog("当前位置服务器插屏的配置：" + config.toString());
    if (!config.show_intersitial_ad) {
        QzUtils::showLog("当前位置不显示插屏！");
        return;
    }
    QzUtils::createNativeIntersitial();
}

void QzAdAgentDebug::showReardVideo(const std::optional<RewardVideoCallBack>& cb) {
    // Both the optional and the function inside it may be empty, and calling an empty
    // std::function throws.
    if (cb && cb->onSuccess) cb->onSuccess();
}

void QzAdAgentDebug::showNativeIcon(QzAdParame& p) {
    QzUtils::createNativeIcon(p);
    if (refreshIconTimer >= 0) QzTimer::ClearTimer(refreshIconTimer);
    int period = QzUtils::getConfigIntValue("native_icon_refresh_time", 15);
    QzUtils::showLog("服务器原生悬浮ICON 配置：#icon_jump_native=" + std::to_string(period));
    // Short periods are replaced, not raised to the limit: 3 becomes 15, while 4 stays 4.
    if (period <= 3) {
        QzUtils::showLog("悬浮ICON必须大于3秒，当前默认为15秒刷新");
        period = 15;
    }
    // The timer keeps its own copy of p, because the caller's object need not live until the first
    // refresh.
    refreshIconTimer = QzTimer::SetInterval(
        static_cast<float>(period),
        [period, p]() mutable {
            QzUtils::showLog("定时" + std::to_string(period) + "秒刷新ICON！");
            QzUtils::createNativeIcon(p);
        },
        -1);
}

void QzAdAgentDebug::hideNativeIcon() {
    if (refreshIconTimer >= 0) {
        QzTimer::ClearTimer(refreshIconTimer);
        refreshIconTimer = -1;
    }
    QzUtils::destroyNativeIcon();
}
