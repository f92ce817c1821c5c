/*
 * Plays the key sound, raises the Sky key count to at most 3, saves it and squares up the ring.
 */
#include "objects/Key.h"

#include <algorithm>

#include "core/PlayerDataMgr.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void Key::taken() {
    GameSounds::Play(&Game_AudioClip::eatKey);
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.GameKey_Sky = std::min(record.GameKey_Sky + 1, 3);
    TipsNotice::Show("GetKey");
    record.SaveGame_Data();
    straightenRing();
}
