#pragma once

#include "engine/math/Math.h"
#include "engine/ui/UiMatrix.h"

namespace engine {

// Where a UI element lies: its map to screen pixels and its rectangle in its
// own units (x, y of the bottom-left corner relative to the pivot, then
// width and height).
struct UiPlacement {
    UiMatrix toScreen;
    Vec4 rect{0, 0, 0, 0};

    Vec2 size() const { return {rect.z, rect.w}; }
    // Inverts the map: the screen point in the element's own units.
    bool screenToLocal(Vec2 screen, Vec2& local) const {
        UiMatrix inverse;
        if (!toScreen.inverse(inverse)) return false;
        local = inverse.apply(screen);
        return true;
    }
    bool containsLocal(Vec2 p) const {
        return p.x >= rect.x && p.x <= rect.x + rect.z && p.y >= rect.y && p.y <= rect.y + rect.w;
    }
};

} // namespace engine
