/*
 * Passes panel ad requests on to QzUtils::adManager, looking it up at each call, so a manager that
 * appears later is used.
 */
#include "ui/PanelAds.h"

#include "sdk/QzAdLocation.h"
#include "sdk/QzUtils.h"

void PanelAds::ShowBanner() {
    if (QzUtils::adManager) QzUtils::adManager->showBannerAd(QzAdLocation::Home);
}

// Without a manager onFail runs before this returns, so callers must be ready for an immediate
// answer.
void PanelAds::ShowRewardVideo(RewardVideoCallBack callBack) {
    if (QzUtils::adManager)
        QzUtils::adManager->showReardVideoAd(std::move(callBack));
    else if (callBack.onFail)
        callBack.onFail("");
}

void PanelAds::ShowSwitchedInterstitial(std::string_view switchKey) {
    if (QzUtils::getConfigStrValue(switchKey, "") != "true" || !QzUtils::adManager) return;
    QzUtils::adManager->showIntersititialAd(QzAdLocation::Level);
}
