#pragma once

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "sdk/QzAdConfig.h"
#include "sdk/QzAdParame.h"
#include "sdk/RewardVideoCallBack.h"

// Carries out the ad requests the ad manager accepted, on one platform:
// applies the per-location switches and runs the refresh timers.
class AdAgent {
public:
    virtual ~AdAgent();

    virtual void init() = 0;
    virtual void showBannerAd(const QzAdParame& p) = 0;
    virtual void hideBannerAd() = 0;
    virtual void showIntersititialAd(const QzAdParame& p) = 0;
    virtual void showReardVideo(const std::optional<RewardVideoCallBack>& cb) = 0;
    // May change p (its parent, its screen size); refreshes reuse it so.
    virtual void showNativeIcon(QzAdParame& p) = 0;
    virtual void hideNativeIcon() = 0;
    virtual void showIntersititialVideoAd() = 0;
    // Reads the switches and starts the timed interstitials.
    virtual void initAdConfig() = 0;
    // Template ads have no placement on these platforms.
    virtual void showCustomAd(const QzAdParame&) {}
    virtual void hideCustomAd(int) {}

    std::map<int, QzAdConfig> adConfigs;
    int refreshBannerTimer = -1;
    int refreshIconTimer = -1;

protected:
    // The location's switches, or the default record.
    QzAdConfig configAt(int location) const;
    // Fills adConfigs from "ad_location_configs"; elements that cannot be
    // read are logged and left out.
    void readLocationConfigs(const nlohmann::ordered_json& node);
    // An endless timer asking the manager (and so its gates) for an
    // interstitial at location 99999.
    void startTimedIntersititial(float period);

private:
    int timedIntersititialTimer_ = -1;
};
