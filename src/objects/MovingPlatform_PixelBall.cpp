/*
 * Drives a platform through its rigidbody, with waiting and moving split between two callbacks
 * that share _StopTime. update() runs the countdown, and fixedUpdate() moves only once it has run
 * out, reloading it at each end.
 */
#include "objects/MovingPlatform_PixelBall.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

void MovingPlatform_PixelBall::start() {
    _rigidbody = getComponent<engine::Rigidbody>();
    StartPosition = transform().position();
    _StopTime = stopTime;
}

void MovingPlatform_PixelBall::update() {
    if (_StopTime > 0) _StopTime -= engine::time().deltaTime;
}

void MovingPlatform_PixelBall::fixedUpdate() {
    if (_StopTime > 0 || !_rigidbody) return;
    const engine::Vec3 to = OnTheMove ? StartPosition : EndPosition;
    const engine::Vec3 at =
        engine::math::moveTowards(_rigidbody->position(), to, speed * engine::time().deltaTime);
    _rigidbody->movePosition(at);
    // Arrival is judged by the position just requested, not by reading the body back.
    if (at == EndPosition && !OnTheMove) {
        OnTheMove = true;
        _StopTime = stopTime;
    } else if (at == StartPosition && OnTheMove) {
        OnTheMove = false;
        _StopTime = stopTime;
    }
}
