#pragma once

#include <map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Vec2 screenPosition{0};
    int depth = 0; // 0 is the topmost hit
};

// Turns the pointer into UI events, once per frame before the components'
// update: presses, releases, clicks and drags go to the handler interfaces
// (PointerHandlers.h) of the topmost raycast target under the pointer, or of
// its nearest ancestor that handles them. On a phone each finger is a
// pointer; on the desktop the left mouse button is, and the mouse is ignored
// while fingers are down (touch screens also report the first finger as a
// mouse).
class EventSystem : public Subsystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // The running engine's event system, made on first use.
    static EventSystem& current();

    // Whether any pointer was over a raycast target when this frame's
    // pointer input was handled.
    bool isPointerOverGameObject() const;
    bool isPointerOverGameObject(int pointerId) const;
    // Every raycast target under the point now, topmost first: a child over
    // its parent, a later sibling over an earlier one, a canvas of higher
    // sort order over a lower one.
    std::vector<RaycastResult> raycastAll(Vec2 screenPoint) const;

    // Pixels a pressed pointer must travel before a drag begins.
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }
    // The pointer's state, or null when it is unknown (a finger not down).
    const PointerEventData* pointer(int pointerId) const;

    void earlyUpdate(float dt) override;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
    };

    void track(Pointer& pointer, Vec2 position);
    void press(Pointer& pointer);
    void release(Pointer& pointer, bool cancelled);
    void drag(Pointer& pointer);
    void processTouches();
    void processMouse();

    Engine& engine_;
    std::map<int, Pointer> pointers_;
    float dragThreshold_ = 10;
};

} // namespace engine
