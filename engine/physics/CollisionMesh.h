#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Triangle data for a MeshCollider: three indices per triangle into
// vertices, in the mesh's local space. Render meshes convert to this.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

} // namespace engine
