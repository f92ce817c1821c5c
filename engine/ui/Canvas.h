#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

// How the reference layout is fitted to a window of another shape.
enum class CanvasMatch {
    // Blend of fitting the width (weight 0) and the height (weight 1).
    WidthOrHeight,
    // The whole reference area stays visible (the smaller of the two fits).
    Expand,
    // The reference area covers the window (the larger of the two fits).
    Shrink,
};

// The root of a UI tree drawn over the whole window. Panels are laid out in
// reference units (a portrait 1080 x 1920 by default) and the canvas scales
// them to the window; its own rect is the window in those units, whatever
// its transform and RectTransform say.
class Canvas : public Component {
public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
    CanvasMatch match() const { return match_; }
    void setMatch(CanvasMatch match) { match_ = match; }
    float matchWidthOrHeight() const { return matchWeight_; }
    void setMatchWidthOrHeight(float weight);
    // Canvases with a higher sort order are drawn over the others.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // Screen pixels per canvas unit.
    float scaleFactor(Vec2 screenSize) const;
    float scaleFactor() const { return scaleFactor(screenSize()); }
    // The window in canvas units.
    Vec2 size(Vec2 screenSize) const { return screenSize / scaleFactor(screenSize); }
    Vec2 size() const { return size(screenSize()); }
    UiPlacement rootPlacement(Vec2 screenSize) const;

    // The running application's window, in pixels.
    static Vec2 screenSize();

    // A canvas needs the event system to answer the pointer.
    void awake() override;

private:
    Vec2 referenceResolution_{1080, 1920};
    CanvasMatch match_ = CanvasMatch::Expand;
    float matchWeight_ = 0;
    int sortOrder_ = 0;
};

} // namespace engine
