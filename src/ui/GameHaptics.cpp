/*
 * Asks QzUtils for a short vibration when Isshake is set.
 */
#include "ui/GameHaptics.h"

#include "core/PlayerDataMgr.h"
#include "sdk/QzUtils.h"
#include "sdk/VibrateType.h"

void GameHaptics::Vibrate() {
    if (PlayerDataMgr::Instance().Isshake) QzUtils::vibrate(VibrateType::Short);
}
