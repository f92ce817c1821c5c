#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

// What a pointer (the mouse, or one finger) is doing, as handed to the
// pointer handlers. Positions are screen pixels, origin bottom left.
struct PointerEventData {
    // The mouse is kMouse; a finger is its touch id.
    static constexpr int kMouse = -1;
    int pointerId = kMouse;
    Vec2 position{0};
    // Motion since the pointer's previous frame.
    Vec2 delta{0};
    // Where the press went down.
    Vec2 pressPosition{0};
    // The topmost raycast target under the pointer now.
    Ref<GameObject> pointerCurrentRaycast;
    // The object that took the press (its down or click handler).
    Ref<GameObject> pointerPress;
    // The raycast target the press went down on, handler or not.
    Ref<GameObject> rawPointerPress;
    // The object that takes this press's drag events.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // The press can still end in a click: no other object took it over as
    // a drag.
    bool eligibleForClick = false;
};

} // namespace engine
