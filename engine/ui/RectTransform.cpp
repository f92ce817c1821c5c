/*
 * Works out where a UI element lands on the screen. Nothing is cached: size, rect and corner
 * queries all go through placement(), which climbs from the object to its topmost canvas and then
 * composes childPlacement() step by step back down. A placement pairs a rect relative to the
 * element's pivot with the matrix that takes it to the screen.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::stretchToParent() {
    anchorMin_ = Vec2(0);
    anchorMax_ = Vec2(1);
    sizeDelta_ = Vec2(0);
}

Vec2 RectTransform::anchoredPosition() const { return Vec2(transform().localPosition()); }

void RectTransform::setAnchoredPosition(Vec2 position) {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition(Vec3(position, p.z));
}

UiPlacement RectTransform::placement() const {
    UiPlacement p;
    placementOf(gameObject(), Canvas::screenSize(), p);
    return p;
}

Vec2 RectTransform::size() const { return placement().size(); }

void RectTransform::setSize(Vec2 size) {
    // What the parent contributes beyond sizeDelta through spread anchors.
    Vec2 stretchedShare = this->size() - sizeDelta_;
    // With anchors spread from 0 to 1 in a parent 400 wide the share is 400, so asking for 300
    // stores -100.
    sizeDelta_ = size - stretchedShare;
}

Vec4 RectTransform::rect() const { return placement().rect; }

std::array<Vec2, 4> RectTransform::screenCorners() const {
    UiPlacement p = placement();
    Vec4 r = p.rect;
    return {p.toScreen.apply({r.x, r.y}), p.toScreen.apply({r.x + r.z, r.y}),
            p.toScreen.apply({r.x + r.z, r.y + r.w}), p.toScreen.apply({r.x, r.y + r.w})};
}

Vec4 RectTransform::screenRect() const {
    auto corners = screenCorners();
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Vec4(lo, hi - lo);
}

bool RectTransform::screenPointToLocal(Vec2 screen, Vec2& local) const {
    return placement().screenToLocal(screen, local);
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    UiPlacement p = placement();
    Vec2 local;
    // The order matters: local is only filled in usefully when screenToLocal() succeeds.
    return p.screenToLocal(screen, local) && p.containsLocal(local);
}

Canvas* RectTransform::rootCanvas(const GameObject& object) {
    Canvas* found = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

bool RectTransform::placementOf(const GameObject& object, Vec2 screenSize, UiPlacement& out) {
    std::vector<const GameObject*> chain; // the object first, its root last
    for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    // Later matches overwrite earlier ones, so the canvas nearest the root wins and a nested
    // canvas is placed like an ordinary child.
    auto top = chain.end();
    for (auto it = chain.begin(); it != chain.end(); ++it)
        if ((*it)->getComponent<Canvas>()) top = it;

    bool underCanvas = top != chain.end();
    UiPlacement p;
    if (underCanvas) {
        // The canvas's own Transform is not applied, since the loop below starts with the object
        // beneath it.
        p = (*top)->getComponent<Canvas>()->rootPlacement(screenSize);
    } else {
        top = chain.end() - 1;
        p = childPlacement(UiPlacement{}, **top);
    }
    // The chain runs from object to root, so stepping back to begin() applies parents before
    // children.
    while (top != chain.begin()) {
        --top;
        p = childPlacement(p, **top);
    }
    out = p;
    return underCanvas;
}

UiPlacement RectTransform::childPlacement(const UiPlacement& parent, const GameObject& child) {
    const Transform& t = child.transform();
    Vec2 offset(t.localPosition());
    Vec4 rect = parent.rect;
    if (const auto* rt = child.getComponent<RectTransform>()) {
        Vec2 parentSize = parent.size();
        // A parent 200 wide, anchors 0.25 and 0.75 and a sizeDelta of 10 give 10 + 0.5 * 200 =
        // 110.
        Vec2 size = rt->sizeDelta_ + (rt->anchorMax_ - rt->anchorMin_) * parentSize;
        // The anchor reference point, in the parent's pivot-relative units.
        Vec2 anchor = Vec2(parent.rect) + parentSize * glm::mix(rt->anchorMin_, rt->anchorMax_, rt->pivot_);
        offset += anchor;
        // The pivot is the local origin: a size of 100 x 40 with pivot (0, 0.5) gives (0, -20,
        // 100, 40).
        rect = Vec4(-rt->pivot_ * size, size);
    }
    // Rotation and scale as seen on the screen plane; a turn about Z is exact,
    // other turns flatten as an orthographic view would.
    Quat q = t.localRotation();
    Vec3 s = t.localScale();
    Vec3 ex = q * Vec3(1, 0, 0);
    Vec3 ey = q * Vec3(0, 1, 0);
    // The columns are the turned x and y axes with z dropped, so 60 degrees about Y halves the
    // width.
    UiMatrix local{Vec2(ex) * s.x, Vec2(ey) * s.y, offset};
    return {parent.toScreen * local, rect};
}

} // namespace engine
