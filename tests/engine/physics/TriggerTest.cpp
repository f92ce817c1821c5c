/*
 * Checks which enter, stay and exit events trigger colliders report and to whom. The tests put an
 * EventLog on the objects of interest, run the scene, and compare the recorded changes as an exact
 * ordered list, so a missing, doubled or swapped event fails. Stay events are counted separately,
 * as their number depends on how long an overlap lasts.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

struct Crossing {
    float speed;     // m/s along +Z
    float thickness; // of the trigger along Z
};

void PrintTo(const Crossing& c, std::ostream* os) { *os << c.speed << " m/s through " << c.thickness; }

class TriggerCrossing : public testing::TestWithParam<Crossing> {};

TEST_P(TriggerCrossing, OneEnterAndOneExitOnBothSides) {
    const Crossing c = GetParam();
    Engine engine;
    engine.subsystem<PhysicsWorld>().setGravity(Vec3(0));
    // Off the 2 m grid of the 100 m/s steps, so no step ends inside a thin gate.
    GameObject* gate = makeBox(engine, "Gate", Vec3(0, 0, 21), Vec3(4, 4, c.thickness));
    gate->getComponent<BoxCollider>()->setIsTrigger(true);
    auto* gateLog = gate->addComponent<EventLog>();
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.2f);
    auto* ballLog = ball->addComponent<EventLog>();
    ball->getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, c.speed));

    // Time for 46 m of travel plus a margin, so slow and fast balls alike get well past the gate
    // at z = 21.
    runSeconds(engine, 46.0f / c.speed + 0.2f);

    // The thickest gate ends at 22.5, and the ball's radius of 0.2 means contact is over at 22.7.
    // Unless the ball is past that, the expected exit event would mean nothing, so the test stops
    // here.
    ASSERT_GT(ball->transform().position().z, 23.0f);
    EXPECT_EQ(ballLog->changes(), (std::vector<std::string>{"triggerEnter:Gate", "triggerExit:Gate"}));
    EXPECT_EQ(gateLog->changes(), (std::vector<std::string>{"triggerEnter:Ball", "triggerExit:Ball"}));
    EXPECT_EQ(gateLog->count("triggerStay:Ball"), ballLog->count("triggerStay:Gate"));
    // A trigger does not slow the ball.
    EXPECT_NEAR(ball->getComponent<Rigidbody>()->velocity().z, c.speed, 1e-3f * c.speed);
}

// In the fast, thin cases no step ends in the gate. At 60 m/s a step is 1.2 m, so the centre goes
// from 20.4 to 21.6 while the overlap lasts just 0.205 m either side of 21; the crossing must be
// found between steps.
INSTANTIATE_TEST_SUITE_P(SpeedsAndThicknesses, TriggerCrossing,
                         testing::Values(Crossing{100, 0.05f}, Crossing{100, 0.5f}, Crossing{100, 3.0f},
                                         Crossing{60, 0.01f}, Crossing{5, 0.05f}, Crossing{5, 1.0f}));

TEST(Triggers, KinematicBodiesSetOffStaticTriggersButStaticCollidersDoNot) {
    Engine engine;
    GameObject* zone = makeBox(engine, "Zone", Vec3(0), Vec3(2));
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<EventLog>();
    makeBox(engine, "Wall", Vec3(0.5f, 0, 0), Vec3(1)); // static, overlapping the zone

    GameObject* mover = makeBox(engine, "Mover", Vec3(-5, 0, 0), Vec3(0.5f));
    mover->addComponent<Rigidbody>()->setIsKinematic(true);
    for (int i = 0; i < 100; ++i) {
        // Moves from -5 to 4.9 in steps of 0.1, through the zone's span of -1 to 1 and out again,
        // so both events are due.
        mover->transform().setPosition(Vec3(-5 + 0.1f * float(i), 0, 0));
        engine.runFrame(kStep);
    }
    EXPECT_EQ(zoneLog->changes(), (std::vector<std::string>{"triggerEnter:Mover", "triggerExit:Mover"}));
}

TEST(Triggers, ATriggerOnABodyFollowsItAndIgnoresTheBodyItself) {
    Engine engine;
    engine.subsystem<PhysicsWorld>().setGravity(Vec3(0));
    GameObject* post = makeBox(engine, "Post", Vec3(0, 0, 5), Vec3(1));
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.25f);
    GameObject* sensor = engine.scene().createGameObject("Sensor", &ball->transform());
    auto* sensorShape = sensor->addComponent<SphereCollider>();
    sensorShape->setRadius(1.0f);
    sensorShape->setIsTrigger(true);
    auto* ballLog = ball->addComponent<EventLog>();
    ball->getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 2));

    runSeconds(engine, 1.0f); // centre at z = 2: the sensor reaches 3, the post starts at 4.5
    // The ball's own sphere has been inside the sensor since the start, so an empty log also shows
    // that a body does not trigger itself.
    EXPECT_TRUE(ballLog->changes().empty());
    // At 1.8 s the centre is at 3.6, so the sensor reaches 4.6 and the ball's own surface only
    // 3.85. The event can come from the child sensor alone, yet it arrives in the log on the
    // body's object.
    runSeconds(engine, 0.8f); // the sensor now overlaps the post
    EXPECT_EQ(sensorShape->attachedRigidbody(), ball->getComponent<Rigidbody>());
    EXPECT_EQ(ballLog->changes(), (std::vector<std::string>{"triggerEnter:Post"}));
    EXPECT_EQ(post->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST(Triggers, DeactivatingATriggerEndsItsOverlapForTheBodyInside) {
    Engine engine;
    engine.subsystem<PhysicsWorld>().setGravity(Vec3(0));
    GameObject* zone = makeBox(engine, "Zone", Vec3(0), Vec3(3));
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.5f);
    auto* ballLog = ball->addComponent<EventLog>();
    runSteps(engine, 3);
    ASSERT_EQ(ballLog->changes(), (std::vector<std::string>{"triggerEnter:Zone"}));

    zone->setActive(false);
    // The ball has not moved, so the exit must come from the zone being switched off, and the
    // later enter from it being switched on again.
    runSteps(engine, 3);
    EXPECT_EQ(ballLog->changes(), (std::vector<std::string>{"triggerEnter:Zone", "triggerExit:Zone"}));
    zone->setActive(true);
    runSteps(engine, 3);
    EXPECT_EQ(ballLog->changes(),
              (std::vector<std::string>{"triggerEnter:Zone", "triggerExit:Zone", "triggerEnter:Zone"}));
}

} // namespace
