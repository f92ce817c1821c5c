/*
 * Walks a canvas's object tree depth first and hands each object to a callback along with the
 * state gathered from its ancestors. Both walks build a starting UiNode and pass it to visitNode,
 * which takes it by value, so what one branch changes never leaks into its siblings.
 */
#include "engine/ui/UiWalker.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Takes the upright box around the four mapped corners, so a rotated mask clips to more than its
// own area: a 10 by 10 square turned 45 degrees gives a box about 14.1 wide.
Vec4 screenBounds(const UiPlacement& p) {
    const Vec4& r = p.rect;
    Vec2 corners[] = {p.toScreen.apply({r.x, r.y}), p.toScreen.apply({r.x + r.z, r.y}),
                      p.toScreen.apply({r.x + r.z, r.y + r.w}), p.toScreen.apply({r.x, r.y + r.w})};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Vec4(lo, hi - lo);
}

// Boxes that do not overlap give a zero size, never a negative one: x ranges 0..10 and 20..30 give
// lo 20, hi 10 and width 0.
Vec4 intersect(Vec4 a, Vec4 b) {
    Vec2 lo = glm::max(Vec2(a), Vec2(b));
    Vec2 hi = glm::min(Vec2(a) + Vec2(a.z, a.w), Vec2(b) + Vec2(b.z, b.w));
    return Vec4(lo, glm::max(hi - lo, Vec2(0)));
}

void visitNode(UiNode node, const std::function<void(const UiNode&)>& visit, bool evenInactive = false) {
    GameObject& go = *node.object;
    // Testing the object's own flag is enough, since an inactive parent returns here before its
    // children are reached.
    if (go.isDestroying() || !(evenInactive || go.activeSelf())) return;
    go.forEachComponent<CanvasGroup>([&node](const CanvasGroup* group) {
        if (!group->enabled()) return;
        node.alpha *= group->alpha();
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
        node.interactable = node.interactable && group->interactable();
    });
    visit(node);

    // Copied after the groups are applied, so children inherit their effect. The mask narrows only
    // this copy; its own object was visited with the outer clip.
    UiNode child = node;
    if (const RectMask* mask = go.getComponent<RectMask>(); mask && mask->enabled()) {
        Vec4 bounds = screenBounds(node.placement);
        child.clip = node.hasClip ? intersect(node.clip, bounds) : bounds;
        child.hasClip = true;
    }
    for (Transform* t : go.transform().children()) {
        child.object = &t->gameObject();
        child.placement = RectTransform::childPlacement(node.placement, *child.object);
        visitNode(child, visit, evenInactive);
    }
}

} // namespace

std::vector<Canvas*> UiWalker::canvasesInDrawOrder(Scene& scene) {
    std::vector<Canvas*> roots;
    for (Canvas* c : scene.findObjectsOfType<Canvas>())
        if (RectTransform::rootCanvas(c->gameObject()) == c) roots.push_back(c);
    // The sort must be stable, so that canvases with equal sort orders keep the order in which the
    // scene listed them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return roots;
}

void UiWalker::walk(Canvas& canvas, Vec2 screenSize, const std::function<void(const UiNode&)>& visit) {
    UiNode root;
    root.object = &canvas.gameObject();
    root.placement = canvas.rootPlacement(screenSize);
    visitNode(root, visit);
}

void UiWalker::walkUnder(const UiNode& parent, GameObject& object,
                         const std::function<void(const UiNode&)>& visit) {
    UiNode node = parent;
    node.object = &object;
    node.placement = RectTransform::childPlacement(parent.placement, object);
    // The flag is passed down the whole subtree, yet objects being destroyed are still skipped.
    visitNode(node, visit, true);
}

} // namespace engine
