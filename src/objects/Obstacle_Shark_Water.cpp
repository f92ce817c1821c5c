/*
 * Sends the shark to one random point after another. awake() picks the first and faces it at once;
 * update() swims there, then picks the next and turns towards it over 0.3 seconds.
 */
#include "objects/Obstacle_Shark_Water.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

// Where a point of the parent's space lies in the world.
engine::Vec3 toWorld(const engine::Transform& t, engine::Vec3 local) {
    // Without a parent, local space is world space.
    return t.parent() ? t.parent()->transformPoint(local) : local;
}

} // namespace

void Obstacle_Shark_Water::pickTarget() {
    std::uniform_real_distribution<float> across(-scope, scope);
    const float x = across(random_);
    // Keeps the current height, so arrival can be tested on x and z alone.
    endPos = {x, transform().localPosition().y, across(random_)};
}

void Obstacle_Shark_Water::awake() {
    pickTarget();
    transform().lookAt(toWorld(transform(), endPos));
}

void Obstacle_Shark_Water::update() {
    const engine::Vec3 at =
        engine::math::moveTowards(transform().localPosition(), endPos, speed * engine::time().deltaTime);
    transform().setLocalPosition(at);
    if (at.x != endPos.x || at.z != endPos.z) return;
    pickTarget();
    engine::tween::lookAt(transform(), toWorld(transform(), endPos), 0.3f).target(&gameObject());
}
