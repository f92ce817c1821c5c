/*
 * Notes where each tracked transform stands at the start and end of a fixed step, then turns the
 * two poses into matrices that shift drawing alone. beginFixedStep takes the start poses, endStep
 * the end poses with their change stamps, and drawCorrections blends them for a frame and spreads
 * each result over the children.
 */
#include "engine/core/TransformInterpolator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

TransformInterpolator& TransformInterpolator::current() {
    return Engine::current().subsystem<TransformInterpolator>();
}

// Start and end poses begin equal, so nothing is corrected until a step moves the transform. The
// entry holds a bare pointer: untrack before the transform dies.
void TransformInterpolator::track(Transform& t) {
    if (isTracked(&t)) return;
    entries_.push_back({&t, t.position(), t.position(), t.rotation(), t.rotation(), t.changeStamp()});
}

void TransformInterpolator::untrack(const Transform& t) {
    std::erase_if(entries_, [&](const Entry& e) { return e.transform == &t; });
}

bool TransformInterpolator::isTracked(const Transform* t) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.transform == t; });
}

void TransformInterpolator::beginFixedStep() {
    for (Entry& e : entries_) {
        e.stepStartPosition = e.transform->position();
        e.stepStartRotation = e.transform->rotation();
    }
    stepTaken_ = false;
}

void TransformInterpolator::endStep() {
    // The first call in a step wins; a later one would take in moves made by contact handlers.
    if (stepTaken_) return;
    stepTaken_ = true;
    for (Entry& e : entries_) {
        e.stepEndPosition = e.transform->position();
        e.stepEndRotation = e.transform->rotation();
        e.stepEndStamp = e.transform->changeStamp();
    }
}

const TransformInterpolator::Corrections& TransformInterpolator::drawCorrections(float stepFraction) {
    corrections_.clear();
    const float f = math::clamp01(stepFraction);
    for (const Entry& e : entries_) {
        if (e.transform->changeStamp() != e.stepEndStamp) continue; // moved since: drawn as it is
        if (e.stepStartPosition == e.stepEndPosition && e.stepStartRotation == e.stepEndRotation) continue;
        // Half way through a step from x = 0 to x = 2, drawn sits at 1 and now at 2, so the
        // correction is a shift of -1. Unit scale keeps it rigid.
        Mat4 drawn = math::trs(math::lerp(e.stepStartPosition, e.stepEndPosition, f),
                               math::slerp(e.stepStartRotation, e.stepEndRotation, f), Vec3(1));
        Mat4 now = math::trs(e.stepEndPosition, e.stepEndRotation, Vec3(1));
        correctSubtree(*e.transform, drawn * glm::inverse(now), true);
    }
    return corrections_;
}

// A tracked transform inside the subtree keeps its own correction (or none).
void TransformInterpolator::correctSubtree(const Transform& t, const Mat4& correction, bool top) {
    if (!top && isTracked(&t)) return;
    corrections_[&t] = correction;
    for (const Transform* child : t.children()) correctSubtree(*child, correction, false);
}

} // namespace engine
