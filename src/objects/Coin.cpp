/*
 * Rewards a picked-up coin with a sound, a notice, a particle event and 10 added to Money.
 * GamePattern picks the Water clip or the ordinary one.
 */
#include "objects/Coin.h"

#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void Coin::awake() { body = transform().find("Coin"); }

void Coin::taken() {
    GameSounds::Play(GameTaye::GamePattern == GameMode::Water ? &Game_AudioClip::eatCoin_water
                                                              : &Game_AudioClip::eatCoin);
    TipsNotice::Show("GetCion");
    EventMgr::Instance().Emit(EventName::playGetCoinParticle, transform().position() + engine::Vec3(0, 1, 0));
    // Unlike a checkpoint or a key, a coin does not call SaveGame_Data.
    PlayerDataMgr::Instance().Money += 10;
}
