#pragma once

#include <memory>

#include "sdk/AdAgent.h"
#include "sdk/QzAndroidHost.h"

// The Android branch's agent: the host shows every ad.
class QzAdAgentNativeAndroid : public AdAgent {
public:
    void init() override;
    void showBannerAd(const QzAdParame& p) override;
    void hideBannerAd() override;
    void showIntersititialAd(const QzAdParame& p) override;
    // The result comes back later as the host's rewardVideoAdCallBack.
    void showReardVideo(const std::optional<RewardVideoCallBack>& cb) override;
    void showNativeIcon(QzAdParame& p) override;
    void hideNativeIcon() override;
    void showIntersititialVideoAd() override;
    void initAdConfig() override;

private:
    void showBannerOnHost(int location, bool isTimeRefresh);

    std::shared_ptr<QzAndroidHost> host_;
};
