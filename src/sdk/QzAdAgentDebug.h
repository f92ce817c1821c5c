#pragma once

#include "sdk/AdAgent.h"

// The agent of the editor and every other platform: the SDK draws
// placeholders itself so ad flows can be tried without a network, and a
// rewarded video succeeds at once.
class QzAdAgentDebug : public AdAgent {
public:
    void init() override {}
    void showBannerAd(const QzAdParame& p) override;
    void hideBannerAd() override;
    void showIntersititialAd(const QzAdParame& p) override;
    void showReardVideo(const std::optional<RewardVideoCallBack>& cb) override;
    void showNativeIcon(QzAdParame& p) override;
    void hideNativeIcon() override;
    // There is no interstitial video placeholder.
    void showIntersititialVideoAd() override {}
    void initAdConfig() override;
};
