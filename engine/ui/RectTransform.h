#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Canvas;
class GameObject;

// The rectangle of a UI element. The object's Transform keeps the rest of
// the placement: its local x, y are the element's position in canvas units
// relative to its anchor point (the parent rect's centre with the default
// centre anchors), its local scale scales it and its rotation about Z turns
// it. The size is sizeDelta, plus the anchored share of the parent's size
// when the anchors are spread apart (stretching with the parent).
class RectTransform : public Component {
public:
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }
    // Anchors as fractions of the parent rect, (0.5, 0.5) both by default.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
    void setAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
    // The point of the rect that the position places, as fractions of the
    // rect: the centre by default. A bar fill that grows from its left end
    // uses (0, 0.5).
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { pivot_ = pivot; }
    // Covers the whole parent rect (anchors at its corners, no sizeDelta):
    // full-screen panels and backdrops. The position is an offset from the
    // parent's centre as before.
    void stretchToParent();

    // The Transform's local x, y.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    // Width and height in canvas units, stretching included.
    Vec2 size() const;
    // Sets sizeDelta so that size() becomes `size` under the current anchors.
    void setSize(Vec2 size);
    // x, y of the bottom-left corner relative to the pivot, width, height.
    Vec4 rect() const;

    // Screen pixels, origin bottom left: bottom-left, bottom-right,
    // top-right, top-left.
    std::array<Vec2, 4> screenCorners() const;
    // The axis-aligned bounds of the corners: x, y, width, height.
    Vec4 screenRect() const;
    // The screen point in the element's own units relative to its pivot;
    // false when the element is scaled to nothing.
    bool screenPointToLocal(Vec2 screen, Vec2& local) const;
    bool containsScreenPoint(Vec2 screen) const;
    // The placement for the running application's window.
    UiPlacement placement() const;

    // The canvas that places the object (the topmost one above it), or null.
    static Canvas* rootCanvas(const GameObject& object);
    // The placement of any object under a canvas for a window of the given
    // size. An object without a RectTransform takes its parent's rect and
    // moves it by its local position. False (and a placement relative to the
    // topmost object) when no canvas is above it.
    static bool placementOf(const GameObject& object, Vec2 screenSize, UiPlacement& out);
    static UiPlacement childPlacement(const UiPlacement& parent, const GameObject& child);

private:
    Vec2 sizeDelta_{100, 100};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
};

} // namespace engine
