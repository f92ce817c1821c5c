/*
 * Turns touches and the mouse into calls on UI handler components. Each frame earlyUpdate()
 * handles the touches and then the mouse; track() finds what lies under a pointer, and press(),
 * drag() and release() work from that result, so tracking has to come first. The state between
 * frames lives in pointers_, keyed by finger id or the mouse's id: press() records the press and
 * drag targets, drag() may drop the press, and release() clears them all.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiWalker.h"

namespace engine {
namespace {

// Returns a separate list, so a handler that adds or removes components does not disturb the loop
// that calls it.
template <class Handler> std::vector<Handler*> handlersOn(GameObject& object) {
    std::vector<Handler*> out;
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<Handler*>(c.get())) out.push_back(h);
    return out;
}

// The first object from `start` upwards with a live handler of that kind.
template <class Handler> GameObject* findHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (!handlersOn<Handler>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

template <class Handler>
void execute(GameObject* target, const PointerEventData& data,
             void (Handler::*method)(const PointerEventData&)) {
    if (!target) return;
    for (Handler* h : handlersOn<Handler>(*target)) (h->*method)(data);
}

} // namespace

EventSystem& EventSystem::current() { return Engine::current().subsystem<EventSystem>(); }

bool EventSystem::isPointerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& entry) {
        return entry.second.data.pointerCurrentRaycast.get() != nullptr;
    });
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = pointer(pointerId);
    return p && p->pointerCurrentRaycast;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 point) const {
    std::vector<RaycastResult> hits; // back to front while collecting
    for (Canvas* canvas : UiWalker::canvasesInDrawOrder(engine_.scene())) {
        UiWalker::walk(*canvas, Canvas::screenSize(), [&](const UiNode& node) {
            if (!node.blocksRaycasts) return;
            if (node.hasClip && !(point.x >= node.clip.x && point.x <= node.clip.x + node.clip.z &&
                                  point.y >= node.clip.y && point.y <= node.clip.y + node.clip.w))
                return;
            Vec2 local;
            if (!node.placement.screenToLocal(point, local) || !node.placement.containsLocal(local)) return;
            node.object->forEachComponent<Graphic>([&](Graphic* g) {
                if (g->enabled() && g->raycastTarget()) hits.push_back({node.object, g, point, 0});
            });
        });
    }
    // Nodes are walked back to front, so the last hit is the topmost; after the reversal it comes
    // first, where track() takes it.
    std::reverse(hits.begin(), hits.end());
    for (size_t i = 0; i < hits.size(); ++i) hits[i].depth = static_cast<int>(i);
    return hits;
}

void EventSystem::earlyUpdate(float) {
    processTouches();
    processMouse();
}

void EventSystem::processTouches() {
    const Input& input = engine_.input();
    std::set<int> live;
    for (const Touch& touch : input.touches()) {
        live.insert(touch.fingerId);
        auto [it, fresh] = pointers_.try_emplace(touch.fingerId);
        Pointer& p = it->second;
        // Starting at the touch's own position makes track() compute a zero delta for a new finger
        // instead of a jump from the default position.
        if (fresh) {
            p.data.pointerId = touch.fingerId;
            p.data.position = touch.position;
        }
        track(p, touch.position);
        // A finger first seen in a later phase than Began is tracked but starts no press.
        if (touch.phase == TouchPhase::Began && !p.pressed) press(p);
        if (p.pressed) drag(p);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            if (p.pressed) release(p, touch.phase == TouchPhase::Canceled);
            // Taking the id out of live makes the loop below erase this pointer. It has been
            // released by then, so that loop does not cancel it.
            live.erase(touch.fingerId);
        }
    }
    // Fingers that ended, or vanished without an end (the backend lost them).
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first == PointerEventData::kMouse || live.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.pressed) release(it->second, true);
        it = pointers_.erase(it);
    }
}

void EventSystem::processMouse() {
    const Input& input = engine_.input();
    auto [it, fresh] = pointers_.try_emplace(PointerEventData::kMouse);
    Pointer& p = it->second;
    if (fresh) p.data.position = input.mousePosition();
    // While fingers are down the mouse gives up its press without a click and clears its hover, so
    // only fingers count in isPointerOverGameObject().
    if (input.touchCount() > 0) {
        if (p.pressed) release(p, true);
        p.data.pointerCurrentRaycast.reset();
        return;
    }
    track(p, input.mousePosition());
    bool down = input.pointerButtonDown(0), up = input.pointerButtonUp(0), held = input.pointerButton(0);
    if (down && up && held) {
        // Released and pressed again within the frame.
        if (p.pressed) release(p, false);
        press(p);
    } else {
        // Down is tested before up, so a click that begins and ends within one frame still gets
        // both a press and a release.
        if (down && !p.pressed) press(p);
        if (up && p.pressed) release(p, false);
    }
    if (p.pressed) drag(p);
}

void EventSystem::track(Pointer& p, Vec2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    auto hits = raycastAll(position);
    p.data.pointerCurrentRaycast = hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::press(Pointer& p) {
    PointerEventData& d = p.data;
    d.eligibleForClick = true;
    d.dragging = false;
    d.delta = Vec2(0);
    d.pressPosition = d.position;
    GameObject* target = d.pointerCurrentRaycast.get();
    GameObject* downHandler = findHandler<IPointerDownHandler>(target);
    execute(downHandler, d, &IPointerDownHandler::onPointerDown);
    // With no down handler, the nearest click handler is remembered instead, so release() still
    // has an object to compare.
    d.pointerPress = downHandler ? downHandler : findHandler<IPointerClickHandler>(target);
    d.rawPointerPress = target;
    d.pointerDrag = findHandler<IDragHandler>(target);
    p.pressed = true;
}

void EventSystem::drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* dragTarget = d.pointerDrag.get();
    if (!dragTarget) return;
    // Measured from the press position, not from the last frame, so slow movement adds up: 4
    // pixels a frame in a straight line passes the default 10 on the third frame.
    if (!d.dragging && glm::length(d.position - d.pressPosition) >= dragThreshold_) {
        execute(dragTarget, d, &IBeginDragHandler::onBeginDrag);
        d.dragging = true;
        // A drag taken by another object ends the press as a click.
        if (d.pointerPress.get() != dragTarget) {
            // The old press gets its pointer-up here because release() will find pointerPress
            // empty and send none. If the pressed object takes the drag itself, its press is kept
            // and a release over it still clicks.
            execute(d.pointerPress.get(), d, &IPointerUpHandler::onPointerUp);
            d.eligibleForClick = false;
            d.pointerPress.reset();
            d.rawPointerPress.reset();
        }
    }
    if (d.dragging && d.delta != Vec2(0)) execute(dragTarget, d, &IDragHandler::onDrag);
}

void EventSystem::release(Pointer& p, bool cancelled) {
    PointerEventData& d = p.data;
    GameObject* pressed = d.pointerPress.get();
    execute(pressed, d, &IPointerUpHandler::onPointerUp);
    // A click needs the handler under the pointer now to be the object remembered at the press, so
    // sliding off a button before letting go gives no click. A cancelled release skips only the
    // click; pointer-up and end-drag are still sent.
    GameObject* clickHandler = findHandler<IPointerClickHandler>(d.pointerCurrentRaycast.get());
    if (!cancelled && pressed && pressed == clickHandler)
        execute(clickHandler, d, &IPointerClickHandler::onPointerClick);
    if (d.dragging) execute(d.pointerDrag.get(), d, &IEndDragHandler::onEndDrag);
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    p.pressed = false;
}

} // namespace engine
