/*
 * Builds the built-in shapes by name and checks their geometry, then checks the rules a Mesh keeps
 * about its own data. One table of expected sizes and volumes drives the parameterised tests, so a
 * new row goes through the attribute, winding and size checks alike. The plain tests after it
 * cover name lookup, facing, refused index lists and the merged collision mesh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/PrimitiveMesh.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

// The volume enclosed by a closed mesh (divergence theorem): positive only
// when every triangle's front faces outwards.
float signedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, of signed volume dot(a, cross(b, c)) / 6,
    // and the parts outside the shape cancel out. Summing in double limits the rounding error of
    // many small terms with mixed signs.
    double v = 0;
    auto tris = m.allTriangles();
    for (size_t t = 0; t < tris.size(); t += 3) {
        Vec3 a = m.vertices()[tris[t]], b = m.vertices()[tris[t + 1]], c = m.vertices()[tris[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct Expected {
    const char* name;
    // Half the size along each axis, as in Bounds: the plane's 5 means a side of 10.
    Vec3 extents;
    float volume; // 0 for open shapes
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected for failures to show the shape's name.
void PrintTo(const Expected& c, std::ostream* os) { *os << c.name; }

class PrimitiveMeshTest : public testing::TestWithParam<Expected> {};

TEST_P(PrimitiveMeshTest, AttributesAreCompleteAndNormalsUnit) {
    auto mesh = PrimitiveMesh::named(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    const int n = mesh->vertexCount();
    ASSERT_GT(n, 0);
    EXPECT_EQ(static_cast<int>(mesh->normals().size()), n);
    EXPECT_EQ(static_cast<int>(mesh->uv().size()), n);
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_GT(mesh->triangleCount(), 0);
    EXPECT_EQ(mesh->triangles(0).size() % 3, 0u);
    for (const Vec3& normal : mesh->normals()) ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    for (const Vec2& uv : mesh->uv()) {
        ASSERT_GE(uv.x, -1e-5f);
        ASSERT_LE(uv.x, 1 + 1e-5f);
        ASSERT_GE(uv.y, -1e-5f);
        ASSERT_LE(uv.y, 1 + 1e-5f);
    }
    for (std::uint32_t i : mesh->triangles(0)) ASSERT_LT(static_cast<int>(i), n);
}

TEST_P(PrimitiveMeshTest, TrianglesFaceTheWayTheirNormalsPoint) {
    auto mesh = PrimitiveMesh::named(GetParam().name);
    const auto& tris = mesh->triangles(0);
    const auto& v = mesh->vertices();
    const auto& nrm = mesh->normals();
    for (size_t t = 0; t < tris.size(); t += 3) {
        // The cross product's direction follows the winding order. The sum of the normals needs no
        // division, since only the sign of the dot product counts; a triangle without area gives 0
        // and fails too.
        Vec3 face = glm::cross(v[tris[t + 1]] - v[tris[t]], v[tris[t + 2]] - v[tris[t]]);
        Vec3 average = nrm[tris[t]] + nrm[tris[t + 1]] + nrm[tris[t + 2]];
        ASSERT_GT(glm::dot(face, average), 0.0f) << GetParam().name << " triangle " << t / 3;
    }
}

TEST_P(PrimitiveMeshTest, SizeAndEnclosedVolumeMatchTheShape) {
    auto mesh = PrimitiveMesh::named(GetParam().name);
    Bounds b = mesh->bounds();
    EXPECT_TRUE(math::approximately(b.center, Vec3(0), 1e-4f));
    EXPECT_TRUE(math::approximately(b.extents, GetParam().extents, 2e-3f))
        << b.extents.x << " " << b.extents.y << " " << b.extents.z;
    if (GetParam().volume > 0) {
        // Flat facets only approximate a curved surface, hence the 3 percent: the sphere's 0.524
        // may be off by about 0.016. A mesh turned inside out gives a negative volume and fails.
        EXPECT_NEAR(signedVolume(*mesh), GetParam().volume, GetParam().volume * 0.03f);
    }
}

// The capsule is a cylinder of height 1 plus a sphere of radius 0.5, about 0.785 + 0.524 = 1.309.
// The torus has ring radius 0.5 and tube radius 0.2, hence extents of 0.7 and 0.2 and the squared
// 0.04.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    testing::Values(Expected{"sphere", Vec3(0.5f), 4.0f / 3.0f * kPi * 0.125f},
                    Expected{"box", Vec3(0.5f), 1.0f},
                    Expected{"cylinder", Vec3(0.5f, 1, 0.5f), kPi * 0.25f * 2},
                    Expected{"capsule", Vec3(0.5f, 1, 0.5f), kPi * 0.25f * 1 + 4.0f / 3.0f * kPi * 0.125f},
                    Expected{"torus", Vec3(0.7f, 0.2f, 0.7f), 2 * kPi* kPi * 0.5f * 0.04f},
                    Expected{"plane", Vec3(5, 0, 5), 0}, Expected{"quad", Vec3(0.5f, 0.5f, 0), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMeshNamesTest, SameNameGivesTheSharedMeshAndUnknownGivesNull) {
    EXPECT_EQ(PrimitiveMesh::named("sphere"), PrimitiveMesh::named("sphere"));
    EXPECT_EQ(PrimitiveMesh::named("cube"), PrimitiveMesh::named("box"));
    EXPECT_EQ(PrimitiveMesh::named("teapot"), nullptr);
}

TEST(PrimitiveMeshNamesTest, PlaneFacesUpAndQuadFacesACameraLookingAlongZ) {
    auto plane = PrimitiveMesh::plane();
    auto quad = PrimitiveMesh::quad();
    for (const Vec3& n : plane->normals()) ASSERT_EQ(n, math::kUp);
    for (const Vec3& n : quad->normals()) ASSERT_EQ(n, math::kBack);
}

TEST(MeshTest, TrianglesPastTheVerticesAreRefused) {
    Mesh m("strip");
    m.setVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
    // Three vertices allow indices 0 to 2, so the 3 is refused; the next list is refused for not
    // being a whole triangle.
    EXPECT_FALSE(m.setTriangles({0, 1, 3}));
    EXPECT_FALSE(m.setTriangles({0, 1}));
    EXPECT_EQ(m.triangleCount(), 0);
    EXPECT_TRUE(m.setTriangles({0, 2, 1}));
    // Shrinking the vertices under the triangles is refused as well.
    EXPECT_FALSE(m.setVertices({Vec3(0)}));
    EXPECT_EQ(m.vertexCount(), 3);
}

TEST(MeshTest, CollisionMeshHoldsEveryTriangleOfEverySubMesh) {
    auto box = PrimitiveMesh::box();
    Mesh two;
    two.combineMeshes({{box, 0, Mat4(1.0f)}, {box, 0, math::trs(Vec3(3, 0, 0), math::identity(), Vec3(1))}});
    CollisionMesh c = two.toCollisionMesh();
    EXPECT_EQ(c.vertices.size(), 2 * box->vertices().size());
    EXPECT_EQ(c.indices.size(), 2 * box->triangles(0).size());
    for (std::uint32_t i : c.indices) ASSERT_LT(i, c.vertices.size());
    // The second copy's vertices follow the first's, so this is the box's first vertex moved by 3
    // along x.
    EXPECT_FLOAT_EQ(c.vertices[box->vertices().size()].x, box->vertices()[0].x + 3);
}

} // namespace
