/*
 * Checks Mesh::combineMeshes on vertices, normals, indices and sub-meshes, and then the draw
 * counts the renderer reports. The fixture's piece builds an object with a mesh and a material;
 * combineChildren bakes the pieces below a group into one mesh, switches them off and gives mesh
 * and materials to the group. Expected positions are worked out from the pieces' own world
 * matrices and source meshes. Renderer statistics describe a drawn frame, so runFrame has to come
 * before they are read.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class MeshCombineTest : public testing::Test {
protected:
    // Position, angles and scale are local to the parent, so they are world values only where the
    // parent is null or has an identity transform.
    GameObject* piece(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> m, Vec3 position, Vec3 euler, Vec3 scale) {
        GameObject* go = engine.scene().createGameObject(name, parent);
        go->transform().setLocalPosition(position);
        go->transform().setLocalEulerAngles(euler);
        go->transform().setLocalScale(scale);
        go->addComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
        go->addComponent<MeshRenderer>()->setSharedMaterial(std::move(m));
        return go;
    }

    // What a combining component does: every piece below the group, placed
    // by its local-to-world matrix, as one sub-mesh each.
    std::shared_ptr<Mesh> combineChildren(GameObject& group) {
        std::vector<CombineInstance> pieces;
        std::vector<std::shared_ptr<Material>> materials;
        for (MeshFilter* f : group.getComponentsInChildren<MeshFilter>()) {
            // The group's own filter receives the result and is no piece, so it must not be baked
            // in.
            if (&f->gameObject() == &group) continue;
            pieces.push_back({f->sharedMesh(), 0, f->transform().localToWorldMatrix()});
            // Pushed in the same pass as the piece, which keeps material i matched to sub-mesh i.
            // A piece without a MeshRenderer would break this line.
            materials.push_back(f->getComponent<MeshRenderer>()->sharedMaterial());
            // Otherwise the piece would be drawn twice, by itself and as part of the combined
            // mesh.
            f->gameObject().setActive(false);
        }
        auto combined = std::make_shared<Mesh>("Combined");
        // The vertices come out in world coordinates, so the group has to stay at the origin,
        // unturned and unscaled, as the groups here do. Its own transform would otherwise be
        // applied a second time when it is drawn.
        combined->combineMeshes(pieces);
        group.getComponent<MeshFilter>()->setSharedMesh(combined);
        group.getComponent<MeshRenderer>()->setSharedMaterials(materials);
        return combined;
    }

    Engine engine;
    std::shared_ptr<Material> red = std::make_shared<Material>("Standard");
    std::shared_ptr<Material> green = std::make_shared<Material>("Standard");
    std::shared_ptr<Material> blue = std::make_shared<Material>("Standard");
};

TEST_F(MeshCombineTest, ThreeChildrenBecomeThreeSubMeshesInWorldCoordinates) {
    GameObject* group = engine.scene().createGameObject("Track");
    group->addComponent<MeshFilter>();
    group->addComponent<MeshRenderer>();
    auto box = PrimitiveMesh::box(), sphere = PrimitiveMesh::sphere(), cylinder = PrimitiveMesh::cylinder();
    GameObject* a = piece("A", &group->transform(), box, red, Vec3(2, 0, 0), Vec3(0, 90, 0), Vec3(1, 2, 1));
    GameObject* b = piece("B", &group->transform(), sphere, green, Vec3(0, 3, 0), Vec3(0), Vec3(2));
    // A piece nested one level deeper still lands where the world sees it.
    GameObject* holder = engine.scene().createGameObject("Holder", &group->transform());
    // C sits at (1, 0, 0) inside a holder at (0, 0, 5), so its world position is (1, 0, 5); using
    // its local matrix would lose the 5.
    holder->transform().setLocalPosition(Vec3(0, 0, 5));
    GameObject* c = piece("C", &holder->transform(), cylinder, blue, Vec3(1, 0, 0), Vec3(0, 0, 90), Vec3(1));
    // Taken before combining, so the expected values do not depend on anything combineChildren
    // does to the pieces.
    const Mat4 worldA = a->transform().localToWorldMatrix();
    const Mat4 worldC = c->transform().localToWorldMatrix();

    auto combined = combineChildren(*group);

    ASSERT_EQ(combined->subMeshCount(), 3);
    // A plain sum: vertices are carried over without merging equal ones.
    EXPECT_EQ(combined->vertexCount(), box->vertexCount() + sphere->vertexCount() + cylinder->vertexCount());
    EXPECT_EQ(combined->triangles(0).size(), box->triangles(0).size());
    EXPECT_EQ(combined->triangles(1).size(), sphere->triangles(0).size());
    EXPECT_EQ(combined->triangles(2).size(), cylinder->triangles(0).size());
    // Piece vertices, in world coordinates, in piece order.
    for (int i = 0; i < box->vertexCount(); ++i)
        ASSERT_TRUE(
            math::approximately(combined->vertices()[static_cast<size_t>(i)],
                                math::transformPoint(worldA, box->vertices()[static_cast<size_t>(i)])));
    // Vertices lie in piece order, so C starts after those of A and B. With 24 and 500 vertices,
    // for example, it would start at 524.
    const int firstOfC = box->vertexCount() + sphere->vertexCount();
    EXPECT_TRUE(math::approximately(combined->vertices()[static_cast<size_t>(firstOfC)],
                                    math::transformPoint(worldC, cylinder->vertices()[0])));
    // Each sub-mesh's indices point at its own piece's vertices.
    for (std::uint32_t i : combined->triangles(1)) {
        // Indices count from the start of the whole combined mesh, so the sphere's are shifted up
        // by the box's vertex count.
        ASSERT_GE(static_cast<int>(i), box->vertexCount());
        ASSERT_LT(static_cast<int>(i), firstOfC);
    }
    // Normals turned with their pieces and still unit: the cylinder lies on
    // its side, so its top cap now faces -X.
    for (const Vec3& n : combined->normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    int capVertices = 0;
    for (int i = 0; i < cylinder->vertexCount(); ++i) {
        // Picks the cap by its exact upward normal. The turn of 90 degrees about Z takes (0, 1, 0)
        // to (-1, 0, 0), which is the direction expected below.
        if (cylinder->normals()[static_cast<size_t>(i)] != math::kUp) continue;
        ++capVertices;
        ASSERT_TRUE(math::approximately(combined->normals()[static_cast<size_t>(firstOfC + i)], math::kLeft));
    }
    // Guards against a loop that skipped every vertex and so compared nothing.
    EXPECT_GT(capVertices, 0);
    EXPECT_EQ(group->getComponent<MeshRenderer>()->sharedMaterials(),
              (std::vector<std::shared_ptr<Material>>{red, green, blue}));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
}

TEST_F(MeshCombineTest, TheCombinedMeshKeepsItsShapeWhenPiecesMoveLater) {
    GameObject* group = engine.scene().createGameObject("Track");
    group->addComponent<MeshFilter>();
    group->addComponent<MeshRenderer>();
    GameObject* a =
        piece("A", &group->transform(), PrimitiveMesh::box(), red, Vec3(2, 0, 0), Vec3(0), Vec3(1));
    auto combined = combineChildren(*group);
    // A copy and not a reference, so the comparison below sets an old value against a new one.
    Vec3 before = combined->vertices()[0];
    a->transform().setLocalPosition(Vec3(50, 0, 0));
    EXPECT_EQ(combined->vertices()[0], before);
}

// A scale of -1 along one axis reverses the winding of triangles. Edges (1, 0, 0) and (0, 1, 0)
// have the cross product (0, 0, 1), but mirrored in X they give (0, 0, -1), while a normal along Z
// stays as it was. The indices must therefore be reordered for such a piece.
TEST_F(MeshCombineTest, MirroredPiecesKeepTheirFrontsOutwards) {
    auto box = PrimitiveMesh::box();
    Mesh combined;
    combined.combineMeshes({{box, 0, math::trs(Vec3(0), math::identity(), Vec3(-1, 1, 1))}});
    const auto& v = combined.vertices();
    const auto& t = combined.triangles(0);
    for (size_t i = 0; i < t.size(); i += 3) {
        // Left unnormalized, as only the sign of its dot product with the stored normal matters.
        Vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        ASSERT_GT(glm::dot(face, combined.normals()[t[i]]), 0.0f);
    }
}

// Of the four entries, the one without a mesh and the one asking for sub-mesh 3 add nothing, so
// the two remaining boxes give twice the triangles of one.
TEST_F(MeshCombineTest, MergingPutsEveryPieceInOneSubMesh) {
    auto box = PrimitiveMesh::box();
    Mesh combined;
    combined.combineMeshes(
        {{box, 0, Mat4(1.0f)}, {box, 0, Mat4(1.0f)}, {nullptr, 0, Mat4(1.0f)}, {box, 3, Mat4(1.0f)}}, true);
    EXPECT_EQ(combined.subMeshCount(), 1);
    EXPECT_EQ(combined.triangles(0).size(), 2 * box->triangles(0).size());
}

// The renderer draws one call per object and material: combining pieces
// that share materials cuts the calls to one per material.
TEST_F(MeshCombineTest, CombiningCutsDrawCallsToOnePerMaterial) {
    // Placed so that the whole row of boxes, from x = -6 to 5, is in view; a culled box would
    // lower the counts below.
    Camera* camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
    camera->transform().setPosition(Vec3(0, 10, -30));
    camera->transform().lookAt(Vec3(0));
    GameObject* group = engine.scene().createGameObject("Track");
    group->addComponent<MeshFilter>();
    group->addComponent<MeshRenderer>();
    for (int i = 0; i < 12; ++i)
        piece("Piece", &group->transform(), PrimitiveMesh::box(), i % 2 ? red : green, Vec3(i - 6, 0, 0),
              Vec3(0), Vec3(0.8f));
    Renderer& renderer = engine.subsystem<Renderer>();
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(renderer.stats().meshDraws, 12);

    // Makes twelve sub-meshes whose materials alternate between green and red. Two draws are then
    // possible only if sub-meshes that share a material are joined even when they are not
    // neighbours.
    combineChildren(*group);
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(renderer.stats().meshDraws, 2);
    // The same triangles as twelve single boxes, so the fewer calls do not come from lost
    // geometry.
    EXPECT_EQ(renderer.stats().triangles, 12 * PrimitiveMesh::box()->triangleCount());
}

// The camera at z = -10 looks along +Z. One sphere is 20 units behind it, one is 100 to the side
// at a depth of 10, about 84 degrees off the axis, and one is in view with its renderer disabled,
// which leaves a single draw.
TEST_F(MeshCombineTest, ObjectsOutsideTheViewAreNotDrawn) {
    Camera* camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
    camera->transform().setPosition(Vec3(0, 0, -10));
    piece("InFront", nullptr, PrimitiveMesh::sphere(), red, Vec3(0), Vec3(0), Vec3(1));
    piece("Behind", nullptr, PrimitiveMesh::sphere(), red, Vec3(0, 0, -30), Vec3(0), Vec3(1));
    piece("FarLeft", nullptr, PrimitiveMesh::sphere(), red, Vec3(-100, 0, 0), Vec3(0), Vec3(1));
    piece("Hidden", nullptr, PrimitiveMesh::sphere(), red, Vec3(1, 0, 0), Vec3(0), Vec3(1))
        ->getComponent<MeshRenderer>()
        ->setEnabled(false);
    Renderer& renderer = engine.subsystem<Renderer>();
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(renderer.stats().meshDraws, 1);
}

} // namespace
