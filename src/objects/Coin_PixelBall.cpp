/*
 * Rewards a Pixel coin with a sound, a notice and 10 on Money. The particle event goes out under
 * its Pixel name, placed 1 above the coin's origin.
 */
#include "objects/Coin_PixelBall.h"

#include "core/EventMgr.h"
#include "core/EventName_PixelBall.h"
#include "core/PlayerDataMgr.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void Coin_PixelBall::awake() { body = transform().find("Coin"); }

void Coin_PixelBall::taken() {
    GameSounds::Play(&Game_AudioClip::eatCoin);
    TipsNotice::Show("GetCion");
    EventMgr::Instance().Emit(EventName_PixelBall::playGetCoinParticle,
                              transform().position() + engine::Vec3(0, 1, 0));
    PlayerDataMgr::Instance().Money += 10;
}
