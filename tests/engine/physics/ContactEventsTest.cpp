/*
 * Checks which collision and trigger events objects receive, in what order, and what happens when
 * a callback changes the scene while events are being delivered. Most scenes drop or rest a ball
 * on a static floor, with EventLog components recording text such as "enter:Floor" together with
 * contact data. After stepping, the tests compare the recorded lists, mostly with the stays left
 * out because their number depends on timing. Callbacks that destroy objects write to lists
 * outside the scene, so the record can still be read afterwards.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Matches on the end of the text, so "Ramp" picks "enter:Ramp" and "stay:Ramp" but would also pick
// an object called "BigRamp". The size test comes first because the subtraction would wrap round
// for an event shorter than the name.
std::vector<std::string> about(const std::vector<std::string>& events, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.size() > name.size() && e.compare(e.size() - name.size(), name.size(), name) == 0)
            out.push_back(e);
    return out;
}

TEST(ContactEvents, BallRollingDownARampBeginsOnceStaysAndEndsOnceWhenItRollsOff) {
    Engine engine;
    const Quat tilt = math::angleAxis(15, math::kRight); // the far (+Z) end is lower
    GameObject* ramp = makeBox(engine, "Ramp", Vec3(0), Vec3(4, 0.2f, 10), tilt);
    auto* rampLog = ramp->addComponent<EventLog>();
    // The offset is half the ramp's thickness, the ball's radius and a 1 cm gap. Turning it with
    // the tilt places the ball just above the surface near the high end.
    GameObject* ball = makeBall(engine, "Ball", tilt * Vec3(0, 0.1f + 0.25f + 0.01f, -4), 0.25f);
    ball->getComponent<Rigidbody>()->setMaxAngularVelocity(50); // free to roll as fast as the slope allows
    auto* ballLog = ball->addComponent<EventLog>();

    runSeconds(engine, 5);

    std::vector<std::string> seen = about(ballLog->events, "Ramp");
    // front() and back() need a list that is not empty, so this stops the test first.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "enter:Ramp");
    EXPECT_EQ(seen.back(), "exit:Ramp");
    EXPECT_EQ(ballLog->count("enter:Ramp"), 1);
    EXPECT_EQ(ballLog->count("exit:Ramp"), 1);
    EXPECT_GT(ballLog->count("stay:Ramp"), 25);
    EXPECT_EQ(rampLog->changes(), (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
    // Both sides of a contact have to hear the same number of stays.
    EXPECT_EQ(rampLog->count("stay:Ball"), ballLog->count("stay:Ramp"));
    // It left over the low end and kept falling.
    EXPECT_GT(ball->transform().position().z, 4.5f);
    // The low end is at about z = 4.8 and y = -1.3, so these limits mean the ball is past the ramp
    // and well below it.
    EXPECT_LT(ball->transform().position().y, -5.0f);
}

TEST(ContactEvents, ContactPointsFaceTheReceiverAndCarryTheImpact) {
    Engine engine;
    GameObject* floor = makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    floor->setTag("Collision_path");
    Ref<EventLog> floorLog = floor->addComponent<EventLog>(); // gone with the floor when it is destroyed
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 5.5f, 0), 0.5f);
    auto* ballLog = ball->addComponent<EventLog>();

    // Falling 5 m takes about 1.01 s, so the ball has landed by then.
    runSeconds(engine, 1.5f);

    ASSERT_FALSE(ballLog->collisions.empty());
    ASSERT_EQ(ballLog->events.front(), "enter:Floor");
    const Collision& hit = ballLog->collisions.front();
    EXPECT_EQ(hit.gameObject->tag(), "Collision_path");
    EXPECT_EQ(hit.collider, floor->getComponent<BoxCollider>());
    // The floor has a collider but no body, so there is none to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // This is about 9.9 m/s. The velocity is the other side's minus the receiver's: the ball hears
    // 0 - (-9.9) = +9.9 and the floor hears -9.9. The tolerance of a tenth allows for the fall
    // being worked out in steps.
    const float impactSpeed = std::sqrt(2 * 9.81f * 5.0f);
    EXPECT_NEAR(hit.relativeVelocity.y, impactSpeed, 0.1f * impactSpeed); // the floor comes up at the ball
    ASSERT_FALSE(ballLog->contacts.front().empty());
    for (const ContactPoint& p : ballLog->contacts.front()) {
        // Normals point towards the receiver, up for the ball and down for the floor in the last
        // loop.
        EXPECT_GT(p.normal.y, 0.99f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
        EXPECT_EQ(p.thisCollider, ball->getComponent<SphereCollider>());
    }

    ASSERT_FALSE(floorLog->collisions.empty());
    EXPECT_EQ(floorLog->collisions.front().rigidbody, ball->getComponent<Rigidbody>());
    EXPECT_NEAR(floorLog->collisions.front().relativeVelocity.y, -impactSpeed, 0.1f * impactSpeed);
    for (const ContactPoint& p : floorLog->contacts.front()) EXPECT_LT(p.normal.y, -0.99f);
}

TEST(ContactEvents, CollidersOnChildrenReportToTheirObjectAndToTheBodysObject) {
    Engine engine;
    GameObject* floor = makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    Ref<EventLog> floorLog = floor->addComponent<EventLog>(); // gone with the floor when it is destroyed
    GameObject* body = engine.scene().createGameObject("Body");
    body->transform().setPosition(Vec3(0, 2, 0));
    body->addComponent<Rigidbody>();
    auto* bodyLog = body->addComponent<EventLog>();
    GameObject* part = engine.scene().createGameObject("Part", &body->transform());
    part->transform().setLocalPosition(Vec3(0, -0.5f, 0));
    part->addComponent<BoxCollider>()->setSize(Vec3(0.5f));
    auto* partLog = part->addComponent<EventLog>();

    runSeconds(engine, 1.5f);

    // The part has no body of its own and belongs to the one on its parent.
    EXPECT_EQ(part->getComponent<BoxCollider>()->attachedRigidbody(), body->getComponent<Rigidbody>());
    // The body's object has no collider, yet it hears the contact of its child's. The floor hears
    // one enter, named after the collider's object and not after the body's.
    EXPECT_EQ(bodyLog->changes(), (std::vector<std::string>{"enter:Floor"}));
    EXPECT_EQ(partLog->changes(), (std::vector<std::string>{"enter:Floor"}));
    EXPECT_EQ(floorLog->changes(), (std::vector<std::string>{"enter:Part"}));
    // The body came down onto the part's bottom face.
    EXPECT_NEAR(part->transform().position().y, 0.25f, 0.02f);
}

// What a callback does to the floor the ball has just hit.
enum class Act { DestroyFloorObject, DestroyFloorCollider, DeactivateFloor, DisableFloorCollider };

struct Reaction {
    Act act;
    // Destroying the floor or its collider leaves only the enter, while switching either off still
    // brings an exit.
    std::vector<std::string> ballHears; // about the floor, without stays
};

// A scoped enum does not convert to a number by itself. The number shown follows the order of
// declaration, so 0 is DestroyFloorObject.
void PrintTo(const Reaction& c, std::ostream* os) { *os << "act " << static_cast<int>(c.act); }

class CallbackChangesTheOtherSide : public testing::TestWithParam<Reaction> {};

// Acts from inside the enter callback, while the step's events are being delivered, so the engine
// has to cope with the other side changing under it.
struct Breaker : Component {
    Act act;
    explicit Breaker(Act a) : act(a) {}
    void onCollisionEnter(const Collision& c) override {
        GameObject* floor = c.gameObject;
        switch (act) {
        case Act::DestroyFloorObject:
            destroy(floor);
            break;
        case Act::DestroyFloorCollider:
            destroy(c.collider);
            break;
        case Act::DeactivateFloor:
            floor->setActive(false);
            break;
        case Act::DisableFloorCollider:
            c.collider->setEnabled(false);
            break;
        }
    }
};

TEST_P(CallbackChangesTheOtherSide, TheBallHearsNothingMoreAboutAGoneFloorAndAnExitFromADisabledOne) {
    const Reaction& r = GetParam();
    Engine engine;
    GameObject* floor = makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    std::vector<std::string> floorHeard; // outlives a destroyed floor
    floor->addComponent<EventLog>(&floorHeard);
    // The gap to the floor is 0.1 m, so the ball lands after about 0.14 s, well within the second
    // of frames below.
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.6f, 0), 0.5f);
    auto* ballLog = ball->addComponent<EventLog>();
    ball->addComponent<Breaker>(r.act);

    // Long frames: several steps run before the end-of-frame destruction.
    for (int i = 0; i < 10; ++i) engine.runFrame(0.1f);

    EXPECT_EQ(about(ballLog->changes(), "Floor"), r.ballHears);
    // The floor goes during the enter itself, so no later step may report the contact as lasting.
    EXPECT_EQ(ballLog->count("stay:Floor"), 0);
    // The counts cannot be negative, so a sum of 0 means the floor heard neither a stay nor an
    // exit, whichever act was used.
    EXPECT_EQ(std::count(floorHeard.begin(), floorHeard.end(), "stay:Ball") +
                  std::count(floorHeard.begin(), floorHeard.end(), "exit:Ball"),
              0);
    EXPECT_LT(ball->transform().position().y, -1.0f); // nothing holds it up any more
}

INSTANTIATE_TEST_SUITE_P(Acts, CallbackChangesTheOtherSide,
                         testing::Values(Reaction{Act::DestroyFloorObject, {"enter:Floor"}},
                                         Reaction{Act::DestroyFloorCollider, {"enter:Floor"}},
                                         Reaction{Act::DeactivateFloor, {"enter:Floor", "exit:Floor"}},
                                         Reaction{Act::DisableFloorCollider, {"enter:Floor", "exit:Floor"}}));

TEST(ContactEvents, CallbackThatDestroysItsOwnObjectGetsNoFurtherEvents) {
    // Writes to a list outside the ball, which is gone at the end of the frame.
    struct SelfDestruct : Component {
        std::vector<std::string>* heard;
        explicit SelfDestruct(std::vector<std::string>* out) : heard(out) {}
        void onCollisionEnter(const Collision& c) override {
            heard->push_back("enter:" + c.gameObject->name());
            // The object lives on until the end of the frame, so the steps left in that frame
            // could still reach it. It must hear nothing from them.
            destroy(&gameObject());
        }
        void onCollisionStay(const Collision& c) override {
            heard->push_back("stay:" + c.gameObject->name());
        }
        void onCollisionExit(const Collision& c) override {
            heard->push_back("exit:" + c.gameObject->name());
        }
    };
    Engine engine;
    GameObject* floor = makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    Ref<EventLog> floorLog = floor->addComponent<EventLog>(); // gone with the floor when it is destroyed
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.6f, 0), 0.5f);
    std::vector<std::string> heard;
    ball->addComponent<SelfDestruct>(&heard);

    // Landing takes about 0.14 s, so roughly half of this one frame is left after the destroy
    // call.
    engine.runFrame(0.3f); // the ball lands within the frame, then would stay for more steps
    runSteps(engine, 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter:Floor"}));
    EXPECT_EQ(engine.scene().find("Ball"), nullptr);
    ASSERT_TRUE(floorLog);
    // The surviving floor must not hear a stay or an exit from the destroyed ball either.
    EXPECT_EQ(floorLog->count("stay:Ball") + floorLog->count("exit:Ball"), 0);
}

TEST(ContactEvents, CallbacksMayMoveTheOtherObjectAndAddComponents) {
    struct Kicker : Component {
        void onCollisionEnter(const Collision& c) override {
            // Moves a static collider while its own contact is being reported.
            c.gameObject->transform().setPosition(Vec3(0, -30, 0)); // the floor goes away
            // Adds to the same object whose callbacks are running, so delivery must cope with the
            // list of components growing.
            gameObject().addComponent<EventLog>();
        }
    };
    Engine engine;
    GameObject* floor = makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.6f, 0), 0.5f);
    ball->addComponent<Kicker>();
    // This pointer is used again after a second EventLog has been added, so adding a component
    // must not move the existing ones.
    auto* firstLog = ball->addComponent<EventLog>();
    runSeconds(engine, 1);
    EXPECT_EQ(firstLog->changes(), (std::vector<std::string>{"enter:Floor", "exit:Floor"}));
    auto logs = ball->getComponents<EventLog>();
    // One log was there from the start and each enter adds another, so two logs also mean that
    // there was a single enter.
    ASSERT_EQ(logs.size(), 2u);
    // The log added during the enter heard the exit only.
    EXPECT_EQ(logs[1]->changes(), (std::vector<std::string>{"exit:Floor"}));
    EXPECT_NEAR(floor->transform().position().y, -30.0f, 1e-5f);
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST(ContactEvents, ColliderDisabledAtRunTimeStopsContactsUntilEnabledAgain) {
    Engine engine;
    GameObject* floor = makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, 0), 0.5f);
    auto* ballLog = ball->addComponent<EventLog>();
    runSeconds(engine, 0.5f);
    ASSERT_EQ(ballLog->changes(), (std::vector<std::string>{"enter:Floor"}));
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

    auto* box = floor->getComponent<BoxCollider>();
    box->setEnabled(false);
    runSeconds(engine, 0.5f);
    EXPECT_EQ(ballLog->changes(), (std::vector<std::string>{"enter:Floor", "exit:Floor"}));
    // Counted after the exit, so any later stay would show up as a difference.
    const int staysWhileOff = ballLog->count("stay:Floor");
    runSeconds(engine, 0.5f);
    EXPECT_EQ(ballLog->count("stay:Floor"), staysWhileOff);
    EXPECT_LT(ball->transform().position().y, -1.0f);

    // Back on, it catches a ball dropped onto it again.
    ball->getComponent<Rigidbody>()->setPosition(Vec3(0, 1.5f, 0));
    // The ball has been falling for a second at up to about 10 m/s. Without the reset it would
    // carry that speed into the drop.
    ball->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    box->setEnabled(true);
    runSeconds(engine, 1.5f);
    // The count covers the whole test: the first contact and the one after the floor is enabled
    // again.
    EXPECT_EQ(ballLog->count("enter:Floor"), 2);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST(ContactEvents, AFloorTurnedIntoATriggerEndsTheContactBeforeTheOverlapBegins) {
    Engine engine;
    GameObject* floor = makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, 0), 0.5f);
    auto* log = ball->addComponent<EventLog>();
    runSeconds(engine, 0.5f);

    floor->getComponent<BoxCollider>()->setIsTrigger(true);
    runSteps(engine, 1);
    // Both changes come out of the single step after the switch, and the old contact has to be
    // closed before the overlap opens.
    EXPECT_EQ(log->changes(), (std::vector<std::string>{"enter:Floor", "exit:Floor", "triggerEnter:Floor"}));
    // To leave the bottom at y = -1 the ball's centre must fall 2 m, from 0.5 to -1.5, which takes
    // about 0.64 s.
    runSeconds(engine, 1.5f); // it sinks through and out of the bottom
    EXPECT_EQ(log->changes(), (std::vector<std::string>{"enter:Floor", "exit:Floor", "triggerEnter:Floor",
                                                        "triggerExit:Floor"}));
    EXPECT_GT(log->count("triggerStay:Floor"), 5);
}

} // namespace
