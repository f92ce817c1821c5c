/*
 * Responds to a key pickup with a sound, a notice and a saved key count.
 */
#include "objects/Key_PixelBall.h"

#include <algorithm>

#include "core/PlayerDataMgr.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void Key_PixelBall::taken() {
    GameSounds::Play(&Game_AudioClip::eatKey);
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    TipsNotice::Show("GetKey");
    // Capped at 3 before saving: 2 becomes 3, and 3 stays 3.
    record.GameKey_pixel = std::min(record.GameKey_pixel + 1, 3);
    record.SaveGame_Data();
    straightenRing();
}
