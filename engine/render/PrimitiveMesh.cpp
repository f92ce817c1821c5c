/*
 * Generates meshes by sampling surface functions. Each shape hands grid() a function from (u, v)
 * to a position and normal; grid() adds the vertices to a MeshBuilder and joins them into quads,
 * and the cylinder closes its ends with disc(). The builder drops collapsed triangles, settles the
 * winding from the normals and moves its lists into the finished Mesh, so it serves for one
 * build(). named() makes the default-sized shapes on demand and keeps them for later callers.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and turns every triangle so its front faces the way its
// vertices' normals point: the shapes are convex or tube-like, so the normal
// is a reliable guide to the outside.
class MeshBuilder {
public:
    // The three lists grow in step, so the returned index names the same vertex in each of them.
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The length of this vector is twice the triangle's area and its direction follows the
        // order of the corners. The test below uses the squared length, so the cutoff is a length
        // of 1e-7.
        Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (math::sqrMagnitude(face) < 1e-14f) return; // collapsed at a pole
        Vec3 n = normals[a] + normals[b] + normals[c];
        // Swapping two corners reverses the winding. Callers may therefore pass corners in either
        // order, but a normal pointing inwards would turn the triangle inside out.
        if (glm::dot(face, n) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The split runs along the a-c diagonal, so the corners must come in order around the edge.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    std::shared_ptr<Mesh> build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->setVertices(std::move(positions));
        mesh->setNormals(std::move(normals));
        mesh->setUv(std::move(uvs));
        mesh->setTriangles(std::move(indices));
        return mesh;
    }

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
};

// A grid of (rows + 1) x (columns + 1) vertices from a function of (u, v)
// in 0..1, joined into quads.
template <class Fn> void grid(MeshBuilder& b, int columns, int rows, Fn&& at) {
    // Vertices already in the builder shift the indices, which lets several grids share one
    // builder, as the six faces of the box do.
    auto first = static_cast<std::uint32_t>(b.positions.size());
    // Both ends are included. On a closed shape the first and last columns lie in the same place
    // but carry u 0 and u 1, so the texture does not run backwards across the last column of
    // quads.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            Vec2 uv(static_cast<float>(c) / static_cast<float>(columns),
                    static_cast<float>(r) / static_cast<float>(rows));
            auto [p, n] = at(uv);
            b.vertex(p, n, uv);
        }
    auto idx = [&](int r, int c) { return first + static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) b.quad(idx(r, c), idx(r, c + 1), idx(r + 1, c + 1), idx(r + 1, c));
}

struct PointNormal {
    Vec3 p;
    Vec3 n;
};

// The rim has its own vertices although the cylinder wall ends in the same places: the cap needs a
// different normal, and sharing vertices would smooth the shading over the edge.
void disc(MeshBuilder& b, float radius, float y, Vec3 normal, int segments) {
    std::uint32_t centre = b.vertex(Vec3(0, y, 0), normal, Vec2(0.5f));
    std::vector<std::uint32_t> rim;
    // The last rim point repeats the first, so the fan below needs no wrap-around index.
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Vec3 p(std::cos(a) * radius, y, std::sin(a) * radius);
        rim.push_back(b.vertex(p, normal, Vec2(0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f)));
    }
    for (int s = 0; s < segments; ++s)
        b.triangle(centre, rim[static_cast<size_t>(s)], rim[static_cast<size_t>(s) + 1]);
}

} // namespace

std::shared_ptr<Mesh> PrimitiveMesh::sphere(float radius, int segments, int rings) {
    // With fewer than 3 segments or 2 rings the shape would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshBuilder b;
    grid(b, segments, rings, [&](Vec2 uv) {
        // v rises with height: uv.y 0 gives theta pi, the bottom pole. Each pole row puts its
        // vertices in one point, and the triangles that collapse there are dropped by the builder.
        float theta = kPi * (1 - uv.y); // 0 at the top
        float phi = 2 * kPi * uv.x;
        Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        return PointNormal{n * radius, n};
    });
    return b.build("Sphere");
}

std::shared_ptr<Mesh> PrimitiveMesh::box(Vec3 size) {
    MeshBuilder b;
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {math::kRight, math::kUp, math::kForward};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[axis] * sign;
            // The next two axes in cyclic order span the face: for axis 1, up, they are forward
            // and right.
            Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            grid(b, 1, 1, [&](Vec2 t) {
                // The half size multiplies component by component: with size (2, 4, 6), the corner
                // (1, 1, 1) lands at (1, 2, 3).
                Vec3 p = (n + u * (t.x * 2 - 1) + v * (t.y * 2 - 1)) * h;
                return PointNormal{p, n};
            });
        }
    return b.build("Box");
}

std::shared_ptr<Mesh> PrimitiveMesh::cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    float half = height * 0.5f;
    grid(b, segments, 1, [&](Vec2 uv) {
        float a = 2 * kPi * uv.x;
        Vec3 n(std::cos(a), 0, std::sin(a));
        return PointNormal{Vec3(n.x * radius, -half + uv.y * height, n.z * radius), n};
    });
    disc(b, radius, half, math::kUp, segments);
    disc(b, radius, -half, math::kDown, segments);
    return b.build("Cylinder");
}

std::shared_ptr<Mesh> PrimitiveMesh::capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    MeshBuilder b;
    // Half the length of the straight part, since height includes the caps: radius 0.5 and height
    // 2 give 0.5. A height below twice the radius gives 0, and the shape becomes a sphere of that
    // radius.
    float middle = std::max(height * 0.5f - radius, 0.0f);
    // Taken from middle, not height, so that v still ends at 1 when the clamp applies. With the
    // defaults it is 2, and the upper equator at y 0.5 gets v (0.5 + 1) / 2 = 0.75.
    float total = 2 * (middle + radius);
    // Two hemispheres and the tube between them, as one grid of latitude
    // rings where the equator ring appears twice (once per cap).
    int rows = 2 * capRings + 1;
    grid(b, segments, rows, [&](Vec2 uv) {
        // Rounding recovers the row even when the division in grid() left v slightly low. With
        // capRings 8 there are 17 rows of quads: vertex rows 0 to 8 form the bottom cap and 9 to
        // 17 the top one.
        int row = static_cast<int>(std::lround(uv.y * static_cast<float>(rows)));
        bool top = row > capRings;
        int ringInCap = top ? row - capRings - 1 : row;
        float lat = (static_cast<float>(ringInCap) / static_cast<float>(capRings)) * (kPi / 2); // 0..pi/2
        // Rows 8 and 9 of that example both get theta 0, at heights -middle and middle, and the
        // quads between them form the tube.
        float theta = top ? lat : lat - kPi / 2;                                                // -pi/2..pi/2
        float phi = 2 * kPi * uv.x;
        Vec3 n(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
        Vec3 p = n * radius + Vec3(0, top ? middle : -middle, 0);
        return PointNormal{p, n};
    });
    // The grid's v counts rows; make it follow the height instead.
    for (size_t i = 0; i < b.positions.size(); ++i) b.uvs[i].y = (b.positions[i].y + total * 0.5f) / total;
    return b.build("Capsule");
}

std::shared_ptr<Mesh> PrimitiveMesh::torus(float radius, float tubeRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    MeshBuilder b;
    grid(b, segments, sides, [&](Vec2 uv) {
        float a = 2 * kPi * uv.x; // around the ring
        float t = 2 * kPi * uv.y; // around the tube
        Vec3 out(std::cos(a), 0, std::sin(a));
        // At t 0 the normal points away from the Y axis, at a quarter turn straight up. With the
        // default sizes, t 0 lies 0.7 from the axis and t pi lies 0.3 from it.
        Vec3 n = out * std::cos(t) + math::kUp * std::sin(t);
        return PointNormal{out * radius + n * tubeRadius, n};
    });
    return b.build("Torus");
}

std::shared_ptr<Mesh> PrimitiveMesh::plane(Vec2 size, int divisions) {
    divisions = std::max(divisions, 1);
    MeshBuilder b;
    grid(b, divisions, divisions, [&](Vec2 uv) {
        return PointNormal{Vec3((uv.x - 0.5f) * size.x, 0, (uv.y - 0.5f) * size.y), math::kUp};
    });
    return b.build("Plane");
}

std::shared_ptr<Mesh> PrimitiveMesh::quad(Vec2 size) {
    MeshBuilder b;
    grid(b, 1, 1, [&](Vec2 uv) {
        // The normal decides the visible side: the builder winds both triangles to match kBack.
        return PointNormal{Vec3((uv.x - 0.5f) * size.x, (uv.y - 0.5f) * size.y, 0), math::kBack};
    });
    return b.build("Quad");
}

std::shared_ptr<Mesh> PrimitiveMesh::named(std::string_view name) {
    // Renamed before the lookup, so both names lead to the same cached mesh.
    if (name == "cube") name = "box";
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    if (name == "sphere")
        mesh = sphere();
    else if (name == "box")
        mesh = box();
    else if (name == "cylinder")
        mesh = cylinder();
    else if (name == "capsule")
        mesh = capsule();
    else if (name == "torus")
        mesh = torus();
    else if (name == "plane")
        mesh = plane();
    else if (name == "quad")
        mesh = quad();
    // Unknown names are not stored, so the map holds seven entries at most.
    if (mesh) cache.emplace(std::string(name), mesh);
    return mesh;
}

} // namespace engine
