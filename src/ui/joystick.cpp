/*
 * Turns drags into a unit direction and a knob position, and emits the direction each frame, zero
 * included, so listeners also hear that the stick is at rest.
 */
#include "ui/joystick.h"

#include "core/EventMgr.h"
#include "core/EventName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void joystick::start() {
    if (stick) stick->transform().setLocalPosition(engine::Vec3(0));
    touch_dir = engine::Vec2(0);
}

void joystick::update() { EventMgr::Instance().Emit(EventName::JoyStick, touch_dir); }

void joystick::on_stick_drag(engine::Vec2 mousePosition) {
    if (!stick) return;
    // The knob moves in its parent's rect: the stick's area.
    engine::Transform* area = stick->transform().parent();
    auto* rect = area ? area->gameObject().getComponent<engine::RectTransform>() : nullptr;
    engine::Vec2 v;
    if (!rect || !rect->screenPointToLocal(mousePosition, v)) return;
    const float length = glm::length(v);
    // The exact centre has no direction, and dividing by a zero length must be avoided.
    if (length <= 0) {
        touch_dir = engine::Vec2(0);
        return;
    }
    touch_dir = v / length;
    // With max_R 80, a drag to (60, 80) has length 100: the direction is (0.6, 0.8) and the knob
    // stops at (48, 64).
    const engine::Vec2 knob = length >= max_R ? touch_dir * max_R : v;
    stick->transform().setLocalPosition(engine::Vec3(knob, 0));
}

void joystick::on_stick_end_drag() {
    if (stick) stick->transform().setLocalPosition(engine::Vec3(0));
    touch_dir = engine::Vec2(0);
}
