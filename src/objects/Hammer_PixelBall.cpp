/*
 * Rotates the hammer through its rigidbody in the physics step, either steadily or as a swing
 * whose side is held in left and whose extra speed is held in addSpeed.
 */
#include "objects/Hammer_PixelBall.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

void Hammer_PixelBall::start() {
    addSpeed = 2;
    _rigidbody = getComponent<engine::Rigidbody>();
}

void Hammer_PixelBall::fixedUpdate() {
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
    _rigidbody->moveRotation(_rigidbody->rotation() * deltaRotation);
    // This is a quaternion component, the sine of half the angle: for a pure Z turn, 0.4 is about
    // 47 degrees.
    const float z = _rigidbody->rotation().z;
    if (left && z >= agule) {
        left = false;
        addSpeed = 2;
    } else if (!left && z <= -agule) {
        left = true;
        addSpeed = 2;
    }
}
