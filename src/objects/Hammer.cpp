/*
 * Turns the first child about Y each frame, either steadily or back and forth.
 */
#include "objects/Hammer.h"

#include "engine/core/Engine.h"

void Hammer::start() {
    body = transform().child(0);
    curRota = engine::Vec3(0.0f);
}

void Hammer::update() {
    if (!body) return;
    const float dt = engine::time().deltaTime;
    if (isCircle) {
        body->rotate({0, Speed * 50 * dt, 0});
        return;
    }
    const float y = body->localEulerAngles().y;
    const float end = left ? startRotaNum - MaxRota : startRotaNum + MaxRota;
    body->setLocalEulerAngles({0, engine::math::lerp(y, end, dt * Speed), 0});
    const float readBack = body->localEulerAngles().y;
    // A lerp only creeps toward its end, so with MaxRota at 45 the left swing aims at 135 and
    // turns at 138.
    if (left && readBack <= startRotaNum - MaxRota + 3)
        left = false;
    else if (!left && readBack >= startRotaNum + MaxRota - 3)
        left = true;
}
