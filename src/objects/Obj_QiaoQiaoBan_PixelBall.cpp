/*
 * Tilts the first child about its X axis at Speed, reversing at MaxRota either side of the
 * starting angle.
 */
#include "objects/Obj_QiaoQiaoBan_PixelBall.h"

#include "engine/core/Engine.h"

void Obj_QiaoQiaoBan_PixelBall::start() {
    body = transform().child(0);
    if (body) startRotaNum = body->localEulerAngles().x;
}

void Obj_QiaoQiaoBan_PixelBall::update() {
    // Without a child, start() has recorded no angle to swing around.
    if (!body) return;
    const float step = Speed * engine::time().deltaTime;
    if (left) {
        body->rotate({-step, 0, 0});
        if (body->localEulerAngles().x <= startRotaNum - MaxRota) left = false;
    } else {
        body->rotate({step, 0, 0});
        if (body->localEulerAngles().x >= startRotaNum + MaxRota) left = true;
    }
}
