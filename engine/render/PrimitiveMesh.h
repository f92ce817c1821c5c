#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Procedural meshes with normals and uvs, centred on the origin. Sizes
// follow the common conventions: a unit box and a sphere of diameter 1,
// cylinder and capsule 2 high along Y, a 10 x 10 plane facing +Y, a unit
// quad facing -Z (towards a camera looking along +Z).
class PrimitiveMesh {
public:
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 32, int rings = 20);
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3(1));
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 32);
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 32,
                                         int capRings = 8);
    // A ring around Y: radius to the middle of the tube.
    static std::shared_ptr<Mesh> torus(float radius = 0.5f, float tubeRadius = 0.2f, int segments = 40,
                                       int sides = 16);
    static std::shared_ptr<Mesh> plane(Vec2 size = Vec2(10), int divisions = 10);
    static std::shared_ptr<Mesh> quad(Vec2 size = Vec2(1));

    // One shared mesh per primitive name: "sphere", "box" (or "cube"),
    // "cylinder", "capsule", "torus", "plane", "quad"; null for other names.
    static std::shared_ptr<Mesh> named(std::string_view name);
};

} // namespace engine
