/*
 * Rocks the first child to and fro, flipping left once the angle read back reaches a limit.
 */
#include "objects/Obj_QiaoQiaoBan.h"

#include "engine/core/Engine.h"

void Obj_QiaoQiaoBan::start() {
    body = transform().child(0);
    if (body) startRotaNum = body->localEulerAngles().x;
}

void Obj_QiaoQiaoBan::update() {
    if (!body) return;
    const float step = Speed * engine::time().deltaTime;
    if (left) {
        body->rotate({-step, 0, 0});
        // With a start of 30 and MaxRota 10, the tilt reverses at 20 and 40.
        if (body->localEulerAngles().x <= startRotaNum - MaxRota) left = false;
    } else {
        body->rotate({step, 0, 0});
        if (body->localEulerAngles().x >= startRotaNum + MaxRota) left = true;
    }
}
