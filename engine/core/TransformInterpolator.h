#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;
class Transform;

// Physics steps at 50 Hz and the screen shows 60 frames a second, so what
// moves only in steps would be drawn a step late one frame and on time the
// next. The transforms tracked here are drawn instead between their poses of
// the last two steps, by how far the frame has got toward the next step.
// Game code keeps reading the step's own values: only drawing is corrected.
//
// A transform set outside the step since the last one (a respawn, a tween,
// the menu's idle camera) is drawn where it is, and its next step starts
// from there, so a teleport never smears across the screen.
class TransformInterpolator : public Subsystem {
public:
    explicit TransformInterpolator(Engine&) {}

    // The running engine's interpolator, made on first use.
    static TransformInterpolator& current();

    void track(Transform& transform);
    void untrack(const Transform& transform);

    void beginFixedStep() override;
    // After the physics world: ends the step where no physics world does.
    int order() const override { return 0; }
    void fixedStep(float) override { endStep(); }
    // Takes the step's poses. The physics world calls it as soon as bodies
    // are written back, before contacts, so that a teleport made by a contact
    // handler counts as made outside the step. Once per step.
    void endStep();

    // For every transform to be drawn elsewhere than it is, tracked ones and
    // what they carry, the rigid motion from where it is to where it is
    // drawn. Valid until the next call.
    using Corrections = std::unordered_map<const Transform*, Mat4>;
    const Corrections& drawCorrections(float stepFraction);

private:
    struct Entry {
        Transform* transform;
        Vec3 stepStartPosition, stepEndPosition;
        Quat stepStartRotation, stepEndRotation;
        std::uint64_t stepEndStamp;
    };
    bool isTracked(const Transform* transform) const;
    void correctSubtree(const Transform& transform, const Mat4& correction, bool top);

    std::vector<Entry> entries_;
    bool stepTaken_ = true;
    Corrections corrections_;
};

} // namespace engine
