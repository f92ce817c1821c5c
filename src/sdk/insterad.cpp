/*
 * Requests an interstitial on enabling, provided an ad manager exists.
 */
#include "sdk/insterad.h"

#include "sdk/QzAdManager.h"
#include "sdk/QzUtils.h"

void insterad::onEnable() {
    if (QzUtils::adManager) QzUtils::adManager->showIntersititialAd(pos);
}
