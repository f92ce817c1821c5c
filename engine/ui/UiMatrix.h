#pragma once

#include <cmath>

#include "engine/math/Math.h"

namespace engine {

// A 2D affine map (linear part plus translation), the placement of a UI
// element: from its own units, relative to its pivot, to screen pixels.
struct UiMatrix {
    Vec2 xAxis{1, 0};
    Vec2 yAxis{0, 1};
    Vec2 origin{0, 0};

    Vec2 apply(Vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
    Vec2 applyVector(Vec2 v) const { return xAxis * v.x + yAxis * v.y; }
    float determinant() const { return xAxis.x * yAxis.y - yAxis.x * xAxis.y; }
    // Screen pixels per local unit (the geometric mean of the two axes).
    float pixelsPerUnit() const { return std::sqrt(std::abs(determinant())); }

    // This map applied after `inner`.
    UiMatrix operator*(const UiMatrix& inner) const {
        return {applyVector(inner.xAxis), applyVector(inner.yAxis), apply(inner.origin)};
    }

    // False when the map squashes the plane (a zero scale), which nothing can
    // be inverted through.
    bool inverse(UiMatrix& out) const {
        float det = determinant();
        if (std::abs(det) < 1e-12f) return false;
        Vec2 ix{yAxis.y / det, -xAxis.y / det};
        Vec2 iy{-yAxis.x / det, xAxis.x / det};
        out.xAxis = ix;
        out.yAxis = iy;
        out.origin = -(ix * origin.x + iy * origin.y);
        return true;
    }

    static UiMatrix translation(Vec2 t) { return {{1, 0}, {0, 1}, t}; }
    static UiMatrix scaling(float s) { return {{s, 0}, {0, s}, {0, 0}}; }
};

} // namespace engine
