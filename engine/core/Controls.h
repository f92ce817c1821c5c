#pragma once

#include <span>

#include "engine/math/Math.h"

namespace engine {

// A game controller's sticks and buttons, by their place on the pad (the
// layout of SDL's game controller API).
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class PadButton { A, B, X, Y, Back, Guide, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

// What a control does: a steering push along the pointer axes ("Mouse X" to
// the right, "Mouse Y" upward), which also holds the primary button while it
// pushes, as a held drag does; or a key it stands for.
struct ControlBinding {
    enum class Source { Key, PadAxis, PadButton };
    Source source;
    int code;     // key code, or the PadAxis / PadButton value
    Vec2 push{0}; // for a full press or a full stick deflection
    int key = 0;  // the key a pad button stands for
};

// Every key and stick the player steers or confirms with, in one place.
std::span<const ControlBinding> controlBindings();

// A steering control held fully down drags at this speed, in pixels per
// second of pointer motion, so keys and sticks follow the pointer axis scale
// just as the mouse does.
inline constexpr float kSteerDragPixelsPerSecond = 600;
// Stick deflections below this fraction are the stick resting off-centre.
inline constexpr float kStickDeadZone = 0.2f;

} // namespace engine
