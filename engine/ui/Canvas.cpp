/*
 * Works out how a canvas maps its reference units to window pixels. scaleFactor() reduces the two
 * axis ratios to one scale, and rootPlacement() builds the root rectangle and matrix from it, with
 * the origin at the window's centre.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Canvas::setMatchWidthOrHeight(float weight) { matchWeight_ = std::clamp(weight, 0.0f, 1.0f); }

float Canvas::scaleFactor(Vec2 screen) const {
    // A minimised window still needs a finite scale.
    Vec2 ratio = glm::max(screen, Vec2(1)) / glm::max(referenceResolution_, Vec2(1));
    switch (match_) {
    case CanvasMatch::Expand:
        return std::min(ratio.x, ratio.y);
    case CanvasMatch::Shrink:
        return std::max(ratio.x, ratio.y);
    case CanvasMatch::WidthOrHeight:
        break;
    }
    // Blending in log space treats halving and doubling alike.
    float logScale = std::lerp(std::log2(ratio.x), std::log2(ratio.y), matchWeight_);
    // Ratios 2 and 0.5 at weight 0.5 give logs 1 and -1, so the blend is 0 and the scale 1; a
    // plain average would give 1.25.
    return std::exp2(logScale);
}

UiPlacement Canvas::rootPlacement(Vec2 screen) const {
    float scale = scaleFactor(screen);
    Vec2 units = screen / scale;
    UiPlacement p;
    p.toScreen = UiMatrix::translation(screen * 0.5f) * UiMatrix::scaling(scale);
    // Minimum corner, then size: 540 x 960 pixels at scale 0.5 gives (-540, -960, 1080, 1920).
    p.rect = Vec4(-units * 0.5f, units);
    return p;
}

Vec2 Canvas::screenSize() {
    const Application& app = Engine::current().app();
    return Vec2(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight));
}

void Canvas::awake() { Engine::current().subsystem<EventSystem>(); }

} // namespace engine
