/*
 * Checks that collider shapes, and changes made to colliders after creation, reach the physics
 * simulation. Each test builds a small scene, steps the engine and reads back positions, ray hits
 * or the centre of mass. A change to a transform or component is followed by at least one step
 * before the physics side of it is examined.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"

using namespace engine;
using namespace physics_test;

namespace {

// The resting height is that of the capsule's centre. Along direction 1 it stands on its end at 3
// / 2 = 1.5, and along 0 or 2 it lies at its radius, 0.5.
struct Lying {
    int direction;
    float restingHeight; // radius 0.5, height 3
};

void PrintTo(const Lying& c, std::ostream* os) { *os << "direction " << c.direction; }

class CapsuleRest : public testing::TestWithParam<Lying> {};

TEST_P(CapsuleRest, RestsOnItsSideOrItsEndByItsAxis) {
    Engine engine;
    // Centred at -0.5 and 1 m thick, the floor has its top at y = 0, so heights need no offset.
    makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* capsule = engine.scene().createGameObject("Capsule");
    capsule->transform().setPosition(Vec3(0, 2, 0));
    auto* shape = capsule->addComponent<CapsuleCollider>();
    shape->setRadius(0.5f);
    shape->setHeight(3);
    shape->setDirection(GetParam().direction);
    auto* body = capsule->addComponent<Rigidbody>();
    body->setConstraints(RigidbodyConstraints::FreezeRotation); // so the upright one cannot topple
    runSeconds(engine, 2);
    EXPECT_NEAR(capsule->transform().position().y, GetParam().restingHeight, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Axes, CapsuleRest, testing::Values(Lying{0, 0.5f}, Lying{1, 1.5f}, Lying{2, 0.5f}));

TEST(Colliders, AStaticColliderMovedByItsTransformIsFoundWhereItWentAndDropsASleepingBall) {
    Engine engine;
    GameObject* floor = makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, 0), 0.5f);
    runSeconds(engine, 4);
    // The ball has to be asleep first, or its fall would not show that moving the floor wakes it.
    ASSERT_TRUE(ball->getComponent<Rigidbody>()->isSleeping());

    floor->transform().setPosition(Vec3(10, -0.5f, 0));
    runSteps(engine, 1);
    auto hit = engine.subsystem<PhysicsWorld>().raycast(Vec3(10, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), floor);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    runSeconds(engine, 1);
    EXPECT_FALSE(ball->getComponent<Rigidbody>()->isSleeping());
    // A second of free fall is nearly 5 m, so the limit leaves room for the time it takes to wake.
    EXPECT_LT(ball->transform().position().y, -2.0f);
}

TEST(Colliders, RemovingTheBodyLeavesItsCollidersStaticAndAddingItBackMovesThemAgain) {
    Engine engine;
    GameObject* crate = makeBox(engine, "Crate", Vec3(0, 5, 0), Vec3(1));
    auto* body = crate->addComponent<Rigidbody>();
    auto* box = crate->getComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), body);
    // The destruction takes effect at the end of the frame, so one frame has to run before the
    // collider is seen without its body.
    destroy(body);
    engine.runFrame(kStep); // the body still falls in this frame's step
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Read after that last step, because the crate has already dropped a little from 5.
    const float left = crate->transform().position().y;
    // Half the crate plus the ball's radius is 1, so the ball starts 0.5 m above the crate and
    // should come to rest at left + 1.
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, left + 1.5f, 0), 0.5f);
    runSeconds(engine, 1);
    EXPECT_EQ(crate->transform().position().y, left);                // held in the air
    EXPECT_NEAR(ball->transform().position().y, left + 1.0f, 0.02f); // and holding the ball

    auto* again = crate->addComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), again);
    runSeconds(engine, 1);
    EXPECT_LT(crate->transform().position().y, 1.0f);
}

TEST(Colliders, AChildColliderMovedWithinItsBodyMovesTheCentreOfMass) {
    Engine engine;
    // Without gravity the body has no reason to move, so the last check can catch a jump caused by
    // the new centre of mass.
    engine.subsystem<PhysicsWorld>().setGravity(Vec3(0));
    GameObject* body = engine.scene().createGameObject("Body");
    GameObject* left = engine.scene().createGameObject("Left", &body->transform());
    left->addComponent<BoxCollider>();
    GameObject* right = engine.scene().createGameObject("Right", &body->transform());
    right->addComponent<BoxCollider>();
    auto* rb = body->addComponent<Rigidbody>();
    // The children are moved after the body exists, so their new places must reach a shape that is
    // already built.
    left->transform().setLocalPosition(Vec3(-1, 0, 0));
    right->transform().setLocalPosition(Vec3(1, 0, 0));
    runSteps(engine, 1);
    EXPECT_TRUE(math::approximately(rb->centerOfMass(), Vec3(0), 1e-4f));

    right->transform().setLocalPosition(Vec3(3, 0, 0));
    runSteps(engine, 1);
    // The two boxes are equal, so the centre is the mean of -1 and 3, which is 1.
    EXPECT_TRUE(math::approximately(rb->centerOfMass(), Vec3(1, 0, 0), 1e-4f));
    auto hit = engine.subsystem<PhysicsWorld>().raycast(Vec3(3, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), right);
    EXPECT_TRUE(math::approximately(body->transform().position(), Vec3(0), 1e-4f)); // the body did not jump
}

} // namespace
