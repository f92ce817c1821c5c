#include "objects/Coin.h"

#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void Coin::awake() { body = transform().find("Coin"); }

void Coin::update() {
    if (body) body->rotate({0, speed * engine::time().deltaTime, 0});
    if (isEat && target) transform().setPosition(target->transform().position() + engine::Vec3(0, 1, 0));
}

void Coin::onTriggerEnter(engine::Collider& other) {
    if (isEat || !other.gameObject().compareTag("Player")) return;
    isEat = true;
    target = &other.gameObject();
    GameSounds::Play(GameTaye::GamePattern == GameMode::Water ? &Game_AudioClip::eatCoin_water
                                                              : &Game_AudioClip::eatCoin);
    TipsNotice::Show("GetCion");
    EventMgr::Instance().Emit(EventName::playGetCoinParticle, transform().position() + engine::Vec3(0, 1, 0));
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
