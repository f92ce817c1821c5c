/*
 * Ties the banner to the component's enabled state, doing nothing without an ad manager.
 */
#include "sdk/bannerad.h"

#include "sdk/QzAdManager.h"
#include "sdk/QzUtils.h"

void bannerad::onEnable() {
    if (QzUtils::adManager) QzUtils::adManager->showBannerAd(pos);
}

void bannerad::onDisable() {
    if (QzUtils::adManager) QzUtils::adManager->hideBannerAd();
}
