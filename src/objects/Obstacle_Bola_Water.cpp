/*
 * Swings a body by one step per physics tick, scaled by a decaying boost.
 */
#include "objects/Obstacle_Bola_Water.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "objects/SwingArm.h"

void Obstacle_Bola_Water::start() {
    addSpeedGame = addSpeed;
    _rigidbody = getComponent<engine::Rigidbody>();
}

void Obstacle_Bola_Water::fixedUpdate() {
    if (!_rigidbody) return;
    const float dt = engine::time().deltaTime;
    // From 2 the boost reaches 1 after two seconds, and max() stops it from falling lower.
    if (addSpeedGame > 1) addSpeedGame = std::max(addSpeedGame - 0.5f * dt, 1.0f);
    const float step = Speed * addSpeedGame * dt;
    deltaRotation = engine::math::euler(0, 0, left ? step : -step);
    swingArmStep(*_rigidbody, step, left, angle);
}
