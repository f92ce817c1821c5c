#include "ui/PanelAds.h"

#include "sdk/QzUtils.h"

void PanelAds::ShowBanner() {
    if (QzUtils::adManager) QzUtils::adManager->showBannerAd(1);
}

void PanelAds::ShowRewardVideo(RewardVideoCallBack callBack) {
    if (QzUtils::adManager)
        QzUtils::adManager->showReardVideoAd(std::move(callBack));
    else if (callBack.onFail)
        callBack.onFail("");
}
