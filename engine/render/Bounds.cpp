/*
 * Boxes a transformed box without visiting its corners; absolute matrix entries keep turned or
 * mirrored extents from cancelling.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::transformed(const Mat4& m) const {
    Vec3 c = math::transformPoint(m, center);
    Vec3 e(0);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
    return {c, e};
}

} // namespace engine
