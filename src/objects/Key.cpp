#include "objects/Key.h"

#include <algorithm>

#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void Key::awake() {
    body = transform().find("Key");
    if (body) circle = body->find("_circle");
}

void Key::update() {
    if (circle) circle->rotate({0, speed * engine::time().deltaTime, 0});
    if (isEat && target) transform().setPosition(target->transform().position() + engine::Vec3(0, 1, 0));
}

void Key::onTriggerEnter(engine::Collider& other) {
    if (isEat || !other.gameObject().compareTag("Player")) return;
    isEat = true;
    target = &other.gameObject();
    GameSounds::Play(&Game_AudioClip::eatKey);
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.GameKey_Sky = std::min(record.GameKey_Sky + 1, 3);
    TipsNotice::Show("GetKey");
    record.SaveGame_Data();
    if (circle) circle->setLocalRotation(engine::math::identity());
    engine::Ref<engine::GameObject> self(&gameObject());
    if (!body) {
        engine::destroy(&gameObject());
        return;
    }
    engine::tween::localMove(*body, {0, 1.5f, 0}, 0.5f).target(&gameObject()).onComplete([self] {
        if (self) engine::destroy(self.get());
    });
}
