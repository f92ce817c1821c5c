/*
 * A plain record of shared sound clips, which LoadMgr loads as "Obj/Game_AudioClip" and holds in
 * game_AudioCilp. That pointer stays null if the resource is missing, so check it before reading a
 * clip.
 */
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

// The sound catalog.
struct Game_AudioClip {
    std::shared_ptr<engine::AudioClip> BgMusic;
    std::shared_ptr<engine::AudioClip> uiClick;
    std::shared_ptr<engine::AudioClip> gameWin;
    std::shared_ptr<engine::AudioClip> respawnBall;
    std::shared_ptr<engine::AudioClip> eatCoin;
    std::shared_ptr<engine::AudioClip> eatKey;
    std::shared_ptr<engine::AudioClip> spawnPoint;
    std::shared_ptr<engine::AudioClip> ballcollision;
    std::shared_ptr<engine::AudioClip> obstacle;
    std::shared_ptr<engine::AudioClip> slidePath;
    std::shared_ptr<engine::AudioClip> slidePipe;
    std::shared_ptr<engine::AudioClip> getSmallAward;
    std::shared_ptr<engine::AudioClip> addCoin;
    std::shared_ptr<engine::AudioClip> trampoline;
    std::shared_ptr<engine::AudioClip> turntable;
    // Several of the sounds above come again from here on with a water ending. Both _Water and
    // _water are in use, as in uiClick_Water and eatCoin_water, so copy a name exactly.
    std::shared_ptr<engine::AudioClip> BgMusic_Water;
    std::shared_ptr<engine::AudioClip> uiClick_Water;
    std::shared_ptr<engine::AudioClip> gameLose;
    std::shared_ptr<engine::AudioClip> gameWin_Water;
    std::shared_ptr<engine::AudioClip> inwater;
    std::shared_ptr<engine::AudioClip> dieCollision;
    std::shared_ptr<engine::AudioClip> eatCoin_water;
    std::shared_ptr<engine::AudioClip> updateBall;
    std::shared_ptr<engine::AudioClip> ballcollision_water;
    std::shared_ptr<engine::AudioClip> obstacle_water;
};
