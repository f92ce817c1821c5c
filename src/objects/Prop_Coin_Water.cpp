#include "objects/Prop_Coin_Water.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"

void Prop_Coin_Water::awake() { body = transform().find("Coin"); }

void Prop_Coin_Water::update() {
    if (body) body->rotate({0, speed * engine::time().deltaTime, 0});
    if (isEat && target) transform().setPosition(target->transform().position() + engine::Vec3(0, 1, 0));
}

void Prop_Coin_Water::onTriggerEnter(engine::Collider& other) {
    if (isEat || !other.gameObject().compareTag("Player")) return;
    isEat = true;
    target = &other.gameObject();
    engine::Ref<engine::GameObject> self(&gameObject());
    if (!body) {
        engine::destroy(&gameObject());
        return;
    }
    engine::tween::localMove(*body, {0, 1.5f, 0}, 0.5f).target(&gameObject()).onComplete([self] {
        if (self) engine::destroy(self.get());
    });
}
