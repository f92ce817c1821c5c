#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using namespace physics_test;

namespace {

std::shared_ptr<CollisionMesh> quad(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

TEST(MeshCollider, ABallRestsOnTheTrianglesAndFollowsTheirScale) {
    Engine engine;
    GameObject* ground = engine.scene().createGameObject("Ground");
    auto* shape = ground->addComponent<MeshCollider>();
    shape->setMesh(quad(5));
    GameObject* inside = makeBall(engine, "Inside", Vec3(0, 1, 0), 0.5f);
    GameObject* outside = makeBall(engine, "Outside", Vec3(8, 1, 0), 0.5f);
    runSeconds(engine, 1);
    EXPECT_NEAR(inside->transform().position().y, 0.5f, 0.01f);
    EXPECT_LT(outside->transform().position().y, -1.0f);

    ground->transform().setLocalScale(Vec3(2, 1, 2));
    outside->getComponent<Rigidbody>()->setPosition(Vec3(8, 1, 0));
    outside->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    runSeconds(engine, 1);
    EXPECT_NEAR(outside->transform().position().y, 0.5f, 0.01f);
}

TEST(MeshCollider, TrianglesWithIndicesOutsideTheVerticesAreLeftOut) {
    Engine engine;
    auto mesh = quad(5);
    mesh->indices.insert(mesh->indices.end(), {0, 1, 99, 7}); // a bad triangle and a stray index
    GameObject* ground = engine.scene().createGameObject("Ground");
    auto* shape = ground->addComponent<MeshCollider>();
    shape->setMesh(mesh);
    EXPECT_EQ(shape->triangleCount(), 2u);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 1, 0), 0.5f);
    runSeconds(engine, 1);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
}

TEST(MeshCollider, AnEmptyMeshCollidesWithNothing) {
    Engine engine;
    GameObject* ground = engine.scene().createGameObject("Ground");
    auto* shape = ground->addComponent<MeshCollider>();
    shape->setMesh(std::make_shared<CollisionMesh>());
    EXPECT_EQ(shape->triangleCount(), 0u);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 1, 0), 0.5f);
    runSeconds(engine, 1);
    EXPECT_LT(ball->transform().position().y, -1.0f);
    shape->setMesh(quad(5)); // and takes triangles later
    ball->getComponent<Rigidbody>()->setPosition(Vec3(0, 1, 0));
    ball->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    runSeconds(engine, 1);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
}

TEST(MeshCollider, AConvexMeshOnADynamicBodyFallsAndRests) {
    Engine engine;
    makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    auto cube = std::make_shared<CollisionMesh>();
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    cube->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                     2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    GameObject* crate = engine.scene().createGameObject("Crate");
    crate->transform().setPosition(Vec3(0, 3, 0));
    auto* shape = crate->addComponent<MeshCollider>();
    shape->setConvex(true);
    shape->setMesh(cube);
    crate->addComponent<Rigidbody>();
    runSeconds(engine, 2);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

} // namespace
