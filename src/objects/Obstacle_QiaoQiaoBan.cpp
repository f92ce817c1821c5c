/*
 * Tilts a body to and fro in small rotations, holding still while latencyTime runs down.
 */
#include "objects/Obstacle_QiaoQiaoBan.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

void Obstacle_QiaoQiaoBan::start() {
    latencyTime = Latency;
    _rigidbody = getComponent<engine::Rigidbody>();
}

void Obstacle_QiaoQiaoBan::fixedUpdate() {
    const float dt = engine::time().deltaTime;
    if (latencyTime > 0) {
        latencyTime -= dt;
        return;
    }
    if (!_rigidbody) return;
    deltaRotation = engine::math::euler(left ? Speed * dt : -Speed * dt, 0, 0);
    _rigidbody->moveRotation(_rigidbody->rotation() * deltaRotation);
    // This is a quaternion component, the sine of half the tilt for a pure X rotation, so 0.5
    // means 60 degrees.
    const float x = _rigidbody->rotation().x;
    if (left && x >= angle) {
        left = false;
        latencyTime = Latency;
    } else if (!left && x <= -angle) {
        left = true;
        latencyTime = Latency;
    }
}
