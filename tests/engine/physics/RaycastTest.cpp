/*
 * Casts rays through PhysicsWorld at boxes in known places and checks which collider is reported,
 * and where. The tests build their scene, run at least one step, and only then cast. Expected
 * distances come from box faces: a box of size 2 centred at z = 5 is met at z = 4.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class Raycast : public testing::Test {
protected:
    Engine engine;
    // Taken from engine, so it must be declared after it.
    PhysicsWorld& world = engine.subsystem<PhysicsWorld>();
};

TEST_F(Raycast, FindsTheClosestColliderWithPointNormalAndDistance) {
    GameObject* near = makeBox(engine, "Near", Vec3(0, 0, 5), Vec3(2));
    makeBox(engine, "Far", Vec3(0, 0, 10), Vec3(2));
    runSteps(engine, 1);

    // The direction is deliberately not of unit length: the distance must still come back as 4,
    // not 4 / 3.
    auto hit = world.raycast(Vec3(0, 0.5f, 0), Vec3(0, 0, 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near->getComponent<BoxCollider>());
    EXPECT_TRUE(math::approximately(hit->point, Vec3(0, 0.5f, 4), 1e-4f));
    EXPECT_TRUE(math::approximately(hit->normal, Vec3(0, 0, -1), 1e-4f));
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
}

TEST_F(Raycast, MissesBeyondTheDistanceOrTheOtherWay) {
    makeBox(engine, "Box", Vec3(0, 0, 5), Vec3(2));
    runSteps(engine, 1);
    EXPECT_FALSE(world.raycast(Vec3(0), Vec3(0, 0, 1), 3.9f));
    EXPECT_TRUE(world.raycast(Vec3(0), Vec3(0, 0, 1), 4.1f));
    EXPECT_FALSE(world.raycast(Vec3(0), Vec3(0, 0, -1)));
    // A zero direction points nowhere and must count as a miss.
    EXPECT_FALSE(world.raycast(Vec3(0), Vec3(0)));
}

TEST_F(Raycast, SkipsTriggersUnlessAskedFor) {
    GameObject* zone = makeBox(engine, "Zone", Vec3(0, 0, 3), Vec3(2));
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    GameObject* wall = makeBox(engine, "Wall", Vec3(0, 0, 8), Vec3(2));
    runSteps(engine, 1);
    // By default the ray passes through the zone, whose face is at z = 2, and reaches the wall at
    // z = 7.
    auto solid = world.raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(solid);
    EXPECT_EQ(&solid->collider->gameObject(), wall);
    auto any = world.raycast(Vec3(0), Vec3(0, 0, 1), 100, QueryTriggers::Collide);
    ASSERT_TRUE(any);
    EXPECT_EQ(&any->collider->gameObject(), zone);
}

TEST_F(Raycast, NamesTheChildColliderOfACompoundBodyAndSeesItWhereItFell) {
    GameObject* body = engine.scene().createGameObject("Body");
    body->transform().setPosition(Vec3(0, 10, 0));
    for (float x : {-1.0f, 1.0f}) {
        GameObject* part = engine.scene().createGameObject(x < 0 ? "Left" : "Right", &body->transform());
        part->transform().setLocalPosition(Vec3(x, 0, 0));
        part->addComponent<BoxCollider>();
    }
    body->addComponent<Rigidbody>();
    makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    runSeconds(engine, 2);

    // The body started at y = 10, above this ray's origin, so a downward hit on it shows that the
    // query uses its present place. At its old place the ray would have met the floor at y = 0.
    auto hit = world.raycast(Vec3(1, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Right");
    EXPECT_NEAR(hit->point.y, 1.0f, 0.02f);
    EXPECT_EQ(hit->collider->attachedRigidbody(), body->getComponent<Rigidbody>());
}

} // namespace
