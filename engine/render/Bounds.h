#pragma once

#include "engine/math/Math.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0}; // half the size

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    // The box around this one after the transform m.
    Bounds transformed(const Mat4& m) const;
};

} // namespace engine
