/*
 * Checks that physics components described in JSON come out of instantiate with the right fields
 * and then behave properly in the world. The fixture registers the component types and writes a
 * material, a mesh and two templates into an asset folder; the tests load those by path without
 * the .json ending. Problems met while loading are read from the errors list, so a test can demand
 * either silence or one particular message. Two tests go on to run frames, to show that the loaded
 * mesh really holds a ball.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "support/AssetFolder.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsComponentsTest : public testing::Test {
protected:
    // Registration comes before any test body instantiates a template, since the templates name
    // their components by type string.
    void SetUp() override {
        registerPhysicsComponents(ComponentRegistry::instance());
        registerRenderComponents(ComponentRegistry::instance()); // mesh files
        // Leaves staticFriction out on purpose of the later check that a missing field keeps its
        // default.
        write("Physics/Ice.json",
              R"({"type": "PhysicMaterial", "fields": {"dynamicFriction": 0.05, "bounciness": 0.3}})");
        // A 10 x 10 floor at y = 0 with one submesh of six indices, which makes two triangles.
        write("Meshes/Floor.json", R"({"vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]],
                                       "subMeshes": [[0, 2, 1, 0, 3, 2]]})");
        write("Obj/Ball.json", R"({
            "name": "Ball_Rg", "tag": "Player", "position": [0, 3, 0],
            "components": [
                {"type": "Rigidbody", "fields": {"mass": 300, "drag": 0.1, "angularDrag": 0.4,
                    "collisionDetection": "Continuous", "maxAngularVelocity": 50,
                    "constraints": "FreezeRotationY"}},
                {"type": "SphereCollider", "fields": {"radius": 0.35, "material": "Physics/Ice"}}
            ],
            "children": [{"name": "Sensor", "components": [
                {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1.5, "direction": 2,
                                                       "center": [0, 0.5, 0], "isTrigger": true}}]}]
        })");
        // The wall is a box 1 wide centred at x = 4.5, so its near face stands at x = 4.
        write("Obj/Ground.json", R"({
            "components": [{"type": "MeshCollider", "fields": {"mesh": "Meshes/Floor"}}],
            "children": [{"name": "Wall", "components": [
                {"type": "BoxCollider", "fields": {"size": [1, 2, 10], "center": [4.5, 1, 0]}}]}]
        })");
    }
    void write(const char* path, const char* text) { assets.write(path, text); }

    Engine engine;
    AssetFolder assets;
    // Refers to the folder's own list, so entries added during a test show up here without
    // copying.
    std::vector<std::string>& errors = assets.errors;
};

TEST_F(PhysicsComponentsTest, TemplatesSetTheBodyAndColliderFields) {
    GameObject* ball = instantiate(Resources::load<Template>("Obj/Ball"));
    ASSERT_NE(ball, nullptr);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* body = ball->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 300.0f);
    EXPECT_EQ(body->drag(), 0.1f);
    EXPECT_EQ(body->angularDrag(), 0.4f);
    EXPECT_EQ(body->maxAngularVelocity(), 50.0f);
    EXPECT_EQ(body->collisionDetection(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotationY);

    auto* sphere = ball->getComponent<SphereCollider>();
    EXPECT_EQ(sphere->radius(), 0.35f);
    EXPECT_EQ(sphere->material().dynamicFriction, 0.05f);
    EXPECT_EQ(sphere->material().bounciness, 0.3f);
    EXPECT_EQ(sphere->material().staticFriction, PhysicMaterial{}.staticFriction);

    auto* sensor = ball->transform().find("Sensor")->gameObject().getComponent<CapsuleCollider>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->isTrigger());
    EXPECT_EQ(sensor->direction(), 2);
    EXPECT_EQ(sensor->height(), 1.5f);
    EXPECT_EQ(sensor->center(), Vec3(0, 0.5f, 0));
    // The sensor sits on a child without a Rigidbody of its own, so it must belong to the body on
    // the parent.
    EXPECT_EQ(sensor->attachedRigidbody(), body);
}

// The ball drops from y = 3 while moving at 3 m/s, lands after about 0.7 s near x = 2, and then
// goes on to the wall.
TEST_F(PhysicsComponentsTest, AGroundFromAMeshFileHoldsTheBallAndItsWallStopsIt) {
    GameObject* ground = instantiate(Resources::load<Template>("Obj/Ground"));
    GameObject* ball = instantiate(Resources::load<Template>("Obj/Ball"));
    ASSERT_TRUE(ground && ball);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(ground->getComponent<MeshCollider>()->triangleCount(), 2u);

    auto* body = ball->getComponent<Rigidbody>();
    body->setVelocity(Vec3(3, 0, 0));
    // The peak is tracked every frame because the ball bounces back, so its final x does not tell
    // how far it got.
    float furthest = 0;
    for (int i = 0; i < 150; ++i) {
        engine.runFrame(kStep);
        furthest = std::max(furthest, ball->transform().position().x);
    }
    EXPECT_NEAR(ball->transform().position().y, 0.35f, 0.02f);
    EXPECT_NEAR(furthest, 4.0f - 0.35f, 0.03f); // up to the wall's face at 4, and back a little (icy, bouncy)
    EXPECT_LT(ball->transform().position().x, furthest);
}

// Both grounds stand in the same place. Once the first is destroyed, only the second's collider
// can hold up a ball dropped afterwards, so a tree freed along with its first user would show as a
// fall.
TEST_F(PhysicsComponentsTest, CollidersOfOneMeshShareItsTreeWhichOutlivesEachOfThem) {
    GameObject* first = instantiate(Resources::load<Template>("Obj/Ground"));
    GameObject* second = instantiate(Resources::load<Template>("Obj/Ground"));
    ASSERT_TRUE(first && second);
    const auto& tree = second->getComponent<MeshCollider>()->tree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(first->getComponent<MeshCollider>()->tree(), tree);
    // Loading by path must give the very tree the colliders hold, not an equal one built again.
    EXPECT_EQ(Resources::load<CollisionTree>("Meshes/Floor"), tree);

    destroy(first);
    engine.runFrame(kStep);
    GameObject* ball = instantiate(Resources::load<Template>("Obj/Ball"));
    for (int i = 0; i < 100; ++i) engine.runFrame(kStep);
    EXPECT_NEAR(ball->transform().position().y, 0.35f, 0.02f); // still held by the shared tree
}

// A bad enum name does not stop the object from being made: the body exists, and its mode is one
// the template never named.
TEST_F(PhysicsComponentsTest, UnknownEnumNamesAreReportedWithTheChoices) {
    write("Obj/Bad.json",
          R"({"components": [{"type": "Rigidbody", "fields": {"collisionDetection": "Sweep"}}]})");
    GameObject* bad = instantiate(Resources::load<Template>("Obj/Bad"));
    ASSERT_NE(bad, nullptr);
    // Has to be an ASSERT, as the next check reads errors.front() and needs an entry there.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("Continuous"), std::string::npos) << errors.front();
    EXPECT_EQ(bad->getComponent<Rigidbody>()->collisionDetection(), CollisionDetectionMode::Continuous);
}

} // namespace
