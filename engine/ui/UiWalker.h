#pragma once

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;

// One object met on a walk through a canvas, with what its ancestors pass
// down to it.
struct UiNode {
    GameObject* object = nullptr;
    UiPlacement placement;
    float alpha = 1;            // product of the canvas groups above and on it
    bool blocksRaycasts = true; // no group above or on it turns the pointer away
    bool interactable = true;   // no group above or on it refuses interaction
    bool hasClip = false;       // a mask above it clips it to `clip`
    Vec4 clip{0, 0, 0, 0};      // screen pixels: x, y, width, height
};

// The one order in which the UI is drawn and, reversed, hit by the pointer.
class UiWalker {
public:
    // Active, enabled canvases that no other canvas contains, by ascending
    // sort order; on a tie the canvas made first comes first.
    static std::vector<Canvas*> canvasesInDrawOrder(Scene& scene);
    // Visits the canvas object and every active object below it, each parent
    // before its children, siblings in order. Objects being destroyed are
    // skipped with their subtrees.
    static void walk(Canvas& canvas, Vec2 screenSize, const std::function<void(const UiNode&)>& visit);
    // Object, placed as a child of parent, and every object below it, active
    // or not, each parent before its children: what a copy made ahead
    // outside the scene (held inactive) may show once it is put in its place
    // and turns its parts on.
    static void walkUnder(const UiNode& parent, GameObject& object,
                          const std::function<void(const UiNode&)>& visit);
};

} // namespace engine
