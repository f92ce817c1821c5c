#include "objects/Pickup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"

void Pickup::update() {
    const float dt = engine::time().deltaTime;
    if (engine::Transform* spinner = spinning()) spinner->rotate({0, speed * dt, 0});
    if (!isEat) return;
    if (target) transform().setPosition(target->transform().position() + engine::Vec3(0, 1, 0));
    // Gone when the float-up ends, by its own clock: a game-wide stop of
    // the tweens must not leave it riding the ball.
    takenFor_ += dt;
    if (takenFor_ >= kFloatSeconds) engine::destroy(&gameObject());
}

void Pickup::onTriggerEnter(engine::Collider& other) {
    if (isEat || !other.gameObject().compareTag("Player")) return;
    isEat = true;
    target = &other.gameObject();
    taken();
    if (!body) {
        engine::destroy(&gameObject());
        return;
    }
    engine::tween::localMove(*body, {0, 1.5f, 0}, kFloatSeconds).target(&gameObject());
}
