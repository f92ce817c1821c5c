#include <gtest/gtest.h>

#include "core/CombineMesh.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

using namespace engine;

namespace {

GameObject* piece(Scene& scene, Transform* parent, const char* name, Vec3 position,
                  const std::shared_ptr<Material>& m) {
    GameObject* go = scene.createGameObject(name, parent);
    go->transform().setLocalPosition(position);
    go->addComponent<MeshFilter>()->setSharedMesh(PrimitiveMesh::box());
    go->addComponent<MeshRenderer>()->setSharedMaterial(m);
    return go;
}

TEST(CombineMeshTest, ThreePiecesBecomeOneMeshOfThreeSubMeshesAndHide) {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* root = scene.createGameObject("Group");
    root->setActive(false); // as a template instance: parts first, then enabling
    root->addComponent<MeshFilter>();
    root->addComponent<MeshRenderer>();
    auto red = std::make_shared<Material>(), green = std::make_shared<Material>(),
         blue = std::make_shared<Material>();
    GameObject* a = piece(scene, &root->transform(), "A", {0, 0, 0}, red);
    GameObject* b = piece(scene, &root->transform(), "B", {5, 0, 0}, green);
    GameObject* c = piece(scene, &root->transform(), "C", {0, 0, 7}, blue);
    root->addComponent<CombineMesh>();
    root->setActive(true);

    auto merged = root->getComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(merged);
    // The group's own (empty) holder is not a drawn piece: it has a renderer
    // but no mesh, so the pieces are the three children, in order.
    auto& materials = root->getComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0], red);
    EXPECT_EQ(materials[1], green);
    EXPECT_EQ(materials[2], blue);
    EXPECT_EQ(merged->subMeshCount(), 3);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(root->activeSelf());

    // Vertices are in world space: the second piece's box sits around x = 5.
    float maxX = -1e9f;
    for (Vec3 p : merged->vertices()) maxX = std::max(maxX, p.x);
    EXPECT_NEAR(maxX, 5.5f, 1e-4f);

    // Combining happens once: moving a piece afterwards changes nothing.
    size_t before = merged->vertices().size();
    b->transform().setLocalPosition({50, 0, 0});
    root->setActive(false);
    root->setActive(true);
    EXPECT_EQ(root->getComponent<MeshFilter>()->sharedMesh(), merged);
    EXPECT_EQ(merged->vertices().size(), before);
}

} // namespace
