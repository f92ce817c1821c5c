/*
 * Moves a platform to and fro in its parent's space. start() records one end and loads the
 * countdown; update() spends a frame either waiting or stepping, and reloads the countdown on
 * arrival.
 */
#include "objects/MovingPlatform.h"

#include "engine/core/Engine.h"

void MovingPlatform::start() {
    StartPosition = transform().localPosition();
    _StopTime = stopTime;
}

void MovingPlatform::update() {
    const float dt = engine::time().deltaTime;
    if (_StopTime > 0) {
        _StopTime -= dt;
        return;
    }
    const engine::Vec3 to = OnTheMove ? StartPosition : EndPosition;
    const engine::Vec3 at = engine::math::moveTowards(transform().localPosition(), to, speed * dt);
    transform().setLocalPosition(at);
    // The exact comparison relies on moveTowards landing on the target rather than overshooting
    // it.
    if (at == EndPosition && !OnTheMove) {
        OnTheMove = true;
        _StopTime = stopTime;
    } else if (at == StartPosition && OnTheMove) {
        OnTheMove = false;
        _StopTime = stopTime;
    }
}
