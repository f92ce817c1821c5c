/*
 * Gates one interstitial request on a configuration value, and silently drops it without an ad
 * manager.
 */
#include "ui/InterstitialSwitch.h"

#include "sdk/QzAdLocation.h"
#include "sdk/QzUtils.h"

void showSwitchedInterstitial(std::string_view switchKey) {
    if (QzUtils::getConfigStrValue(switchKey, "") != "true" || !QzUtils::adManager) return;
    QzUtils::adManager->showIntersititialAd(QzAdLocation::Level);
}
