#include "objects/Coin_PixelBall.h"

#include "core/EventMgr.h"
#include "core/EventName_PixelBall.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void Coin_PixelBall::awake() { body = transform().find("Coin"); }

void Coin_PixelBall::update() {
    if (body) body->rotate({0, speed * engine::time().deltaTime, 0});
    if (isEat && target) transform().setPosition(target->transform().position() + engine::Vec3(0, 1, 0));
}

void Coin_PixelBall::onTriggerEnter(engine::Collider& other) {
    if (isEat || !other.gameObject().compareTag("Player")) return;
    isEat = true;
    target = &other.gameObject();
    GameSounds::Play(&Game_AudioClip::eatCoin);
    TipsNotice::Show("GetCion");
    EventMgr::Instance().Emit(EventName_PixelBall::playGetCoinParticle,
                              transform().position() + engine::Vec3(0, 1, 0));
    PlayerDataMgr::Instance().Money += 10;
    engine::Ref<engine::GameObject> self(&gameObject());
    if (!body) {
        engine::destroy(&gameObject());
        return;
    }
    engine::tween::localMove(*body, {0, 1.5f, 0}, 0.5f).target(&gameObject()).onComplete([self] {
        if (self) engine::destroy(self.get());
    });
}
