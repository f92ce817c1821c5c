#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

// The long track the ball rolls along: 6 m wide, its top at y = 0, from
// z = -10 to z = 210.
constexpr Vec3 kTrackCentre(0, -0.5f, 100);
constexpr Vec3 kTrackSize(6, 1, 220);
constexpr float kRadius = 0.45f;

// How the track comes to be, and when, around a ball that already exists:
// the level chain builds the next level's colliders while the ball rolls.
struct Making {
    const char* name;
    // Called before each step (step 0 first); none: made before the ball.
    std::function<void(Engine&, int step)> track;
    // The step the ball's start-up lets it go: gravity and the push begin.
    int release = 26;
    bool asleepWhenLetGo = false;
};
void PrintTo(const Making& m, std::ostream* os) { *os << m.name; }

GameObject* trackBox(Engine& engine, Vec3 at = kTrackCentre, Vec3 size = kTrackSize) {
    return makeBox(engine, "Track", at, size);
}

const Making kMakings[] = {
    {"BeforeTheBall", nullptr},
    {"RightAfterTheBall", [](Engine& e, int step) { if (step == 0) trackBox(e); }},
    {"WhileTheBallHangsStill", [](Engine& e, int step) { if (step == 26) trackBox(e); }},
    // Hanging still for 4 s, the ball has gone to sleep when the track comes.
    {"AfterTheBallFellAsleep", [](Engine& e, int step) { if (step == 199) trackBox(e); }, 200, true},
    {"MovedIntoPlaceAfterASteps",
     [](Engine& e, int step) {
         static GameObject* box = nullptr;
         if (step == 0) box = trackBox(e, Vec3(0, -50, 400));
         if (step == 26) box->transform().setPosition(kTrackCentre);
     }},
    {"ScaledToLengthAfterASteps",
     [](Engine& e, int step) {
         static GameObject* box = nullptr;
         if (step == 0) box = trackBox(e, kTrackCentre, Vec3(1));
         if (step == 26) box->transform().setLocalScale(kTrackSize);
     }},
    {"UnderALevelRootMovedIntoPlace",
     [](Engine& e, int step) {
         static GameObject* level = nullptr;
         if (step == 0) {
             level = e.scene().createGameObject("NextLevel");
             level->transform().setPosition(Vec3(30, 20, 300));
             GameObject* box = e.scene().createGameObject("Track", &level->transform());
             box->transform().setLocalPosition(kTrackCentre);
             box->addComponent<BoxCollider>()->setSize(kTrackSize);
         }
         if (step == 26) level->transform().setPosition(Vec3(0));
     }},
    {"UnderALevelRootMadeInactiveThenShown",
     [](Engine& e, int step) {
         static GameObject* level = nullptr;
         if (step == 0) {
             level = e.scene().createGameObject("NextLevel");
             level->setActive(false);
             GameObject* box = e.scene().createGameObject("Track", &level->transform());
             box->transform().setLocalPosition(kTrackCentre);
             box->addComponent<BoxCollider>()->setSize(kTrackSize);
         }
         if (step == 26) level->setActive(true);
     }},
    // The ball leaves a short first level's track for the next level's,
    // made while it rolls on the first.
    {"NextLevelMadeWhileRollingOnTheFirst",
     [](Engine& e, int step) {
         if (step == 0) makeBox(e, "FirstTrack", Vec3(0, -0.5f, -5), Vec3(6, 1, 10));
         if (step == 60) makeBox(e, "NextTrack", Vec3(0, -0.5f, 105), Vec3(6, 1, 210));
     }},
};

// A steady push, and one that takes the ball to the speed its spin limit
// allows (50 rad/s: 22.5 m/s), where continuous detection sweeps each step.
struct Push {
    const char* name;
    float newtons;
};
const Push kPushes[] = {{"Steady", 400}, {"FlatOut", 3000}};
void PrintTo(const Push& p, std::ostream* os) { *os << p.name; }

class LateTrackTest : public testing::TestWithParam<std::tuple<Making, Push>> {};

// The shipped Sky ball (mass, drag, continuous detection, its material's
// friction) made first, held still and weightless as its start-up holds it,
// then pushed along the track for 30 s as steering pushes it: it must roll
// on at a steady pace far past 21 m, where a ball made before its track was
// once seen to stop dead.
TEST_P(LateTrackTest, ABallMadeBeforeItsTrackRollsItsWholeLength) {
    Engine engine;
    PhysicsWorld::current().setGravity(Vec3(0, -19.62f, 0));
    const auto& [making, push] = GetParam();
    if (!making.track) trackBox(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, kRadius, -5), kRadius, 100);
    auto* body = ball->getComponent<Rigidbody>();
    body->setDrag(0.2f);
    body->setAngularDrag(0.5f);
    body->setCollisionDetection(CollisionDetectionMode::Continuous);
    body->setMaxAngularVelocity(50);
    PhysicMaterial grip;
    grip.dynamicFriction = grip.staticFriction = 0.8f;
    ball->getComponent<SphereCollider>()->setMaterial(grip);
    body->setUseGravity(false);

    float slowest = 1e9f; // speed along the track once under way
    float farthest = 0;
    for (int step = 0; step < making.release + 1500; ++step) {
        if (making.track) making.track(engine, step);
        if (step == making.release) {
            EXPECT_EQ(body->isSleeping(), making.asleepWhenLetGo);
            body->setUseGravity(true);
        }
        if (step > making.release) body->addForce(Vec3(0, 0, push.newtons));
        runSteps(engine, 1);
        const float z = ball->transform().position().z;
        if (step > making.release + 125 && z < 200) slowest = std::min(slowest, body->velocity().z);
        farthest = std::max(farthest, z);
        if (z > 200) break;
    }
    EXPECT_GT(farthest, 200.0f) << "the ball rolled " << farthest + 5 << " m";
    EXPECT_GT(slowest, 3.0f) << "the ball slowed to " << slowest << " m/s on the way";
    EXPECT_NEAR(ball->transform().position().y, kRadius, 0.05f) << "the ball left the top of the track";
}

INSTANTIATE_TEST_SUITE_P(Makings, LateTrackTest, testing::Combine(testing::ValuesIn(kMakings), testing::ValuesIn(kPushes)),
                         [](const testing::TestParamInfo<std::tuple<Making, Push>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
