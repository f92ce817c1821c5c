#pragma once

#include <string_view>

#include "sdk/RewardVideoCallBack.h"

// The panels' ad requests through the SDK facade. Without an ad manager
// (no facade in the scene) a banner is not asked for and a rewarded video
// counts as refused.
class PanelAds {
public:
    PanelAds() = delete;

    // The banner of the panels other than the main menu (location 1).
    static void ShowBanner();
    static void ShowRewardVideo(RewardVideoCallBack callBack);
    // The interstitial a panel shows on opening (location 2) when its switch
    // in the SDK configuration, such as "isInterstitial_Pause", is exactly
    // "true".
    static void ShowSwitchedInterstitial(std::string_view switchKey);
};
