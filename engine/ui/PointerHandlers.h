#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Interfaces a component implements to hear the pointer. The event system
// sends each event to the topmost raycast target under the pointer, or to
// its nearest ancestor with a component that handles that event.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& data) = 0;
};

// A press and a release over the same object, with no drag taken over by
// another object in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& data) = 0;
};

// The pointer moved past the drag threshold while pressed.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& data) = 0;
};

// Each frame of a drag in which the pointer moved.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(const PointerEventData& data) = 0;
};

} // namespace engine
