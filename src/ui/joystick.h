#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
} // namespace engine

// An on-screen stick: dragging on the stick's area moves the knob (at most
// max_R from the centre) and sets the unit direction, which goes out every
// frame as "JoyStick". Letting go centres the knob.
class joystick : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    engine::Ref<engine::GameObject> stick; // the knob
    float max_R = 80;

    void start() override;
    void update() override;
    void onDrag(const engine::PointerEventData& data) override { on_stick_drag(data.position); }
    void onEndDrag(const engine::PointerEventData&) override { on_stick_end_drag(); }

    void on_stick_drag(engine::Vec2 mousePosition);
    void on_stick_end_drag();
    engine::Vec2 dir() const { return touch_dir; }

private:
    engine::Vec2 touch_dir{0};
};
