/*
 * Turns a hammer's body each physics step, either round and round or as a swing with a decaying
 * boost.
 */
#include "objects/Obstacle_Hammer_Water.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "objects/SwingArm.h"

void Obstacle_Hammer_Water::start() {
    addSpeed = 2;
    _rigidbody = getComponent<engine::Rigidbody>();
}

void Obstacle_Hammer_Water::fixedUpdate() {
    if (!_rigidbody) return;
    const float dt = engine::time().deltaTime;
    if (isCircle) {
        deltaRotation = engine::math::euler(0, 0, Speed * dt);
        _rigidbody->moveRotation(_rigidbody->rotation() * deltaRotation);
        return;
    }
    if (addSpeed > 1) addSpeed = std::max(addSpeed - dt, 1.0f);
    const float step = Speed * addSpeed * dt;
    deltaRotation = engine::math::euler(0, 0, left ? step : -step);
    // A true result marks the end of a swing and restores the boost to 2, which is down to 1.5
    // half a second later.
    if (swingArmStep(*_rigidbody, step, left, reverseAt)) addSpeed = 2;
}
