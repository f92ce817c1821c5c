/*
 * Exercises moving obstacles and mass zones by building small scenes and running them frame by
 * frame. The platform and hammer tests follow a pose over many frames and check the end positions,
 * pauses, reversals and swing speeds. The mass tests lay a trigger zone over a resting ball inside
 * a level hierarchy and check the mass it ends up with. Loops that wait for an event have a frame
 * limit, so an obstacle that never gets there fails an assertion instead of hanging the run.
 */
#include <cmath>

#include "game/level/SkyFixtures.h"
#include "objects/Hammer.h"
#include "objects/Hammer_PixelBall.h"
#include "objects/MovingPlatform.h"
#include "objects/addPlayerMass.h"
#include "objects/cutPlayerMass.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class ObstacleTest : public SkyTest {};

TEST_F(ObstacleTest, PlatformLandsExactlyOnItsEndThenPausesAndReturns) {
    GameObject* go = engine.scene().createGameObject("Platform");
    auto* platform = go->addComponent<MovingPlatform>();
    platform->speed = 7; // 7/60 per frame does not divide 1
    platform->stopTime = 0.5f;
    platform->EndPosition = {0, 0, 1};
    seconds(0.5f); // the first pause
    int travel = 0;
    // OnTheMove turns true when the platform reaches its end, so travel counts the frames of the
    // outward trip alone. Eight frames cover 56/60 and the ninth would overshoot to 63/60, so
    // landing on exactly 1 takes a clamp.
    while (!platform->OnTheMove && travel < 60) {
        frame();
        ++travel;
    }
    ASSERT_TRUE(platform->OnTheMove);
    EXPECT_EQ(go->transform().localPosition(), Vec3(0, 0, 1)); // exactly, not nearly
    EXPECT_EQ(travel, 9);                                      // ceil(1 / (7/60))
    frames(10);
    EXPECT_EQ(go->transform().localPosition(), Vec3(0, 0, 1)); // pausing
    // The 10 frames used up about 0.17 s of the pause, which leaves 0.33 s, and the way back takes
    // 0.15 s. The platform is home after about 0.48 s, and 0.8 s ends inside its next pause of 0.5
    // s, before it sets off again.
    seconds(0.8f);                                             // the rest of the pause and the way back
    EXPECT_EQ(go->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_FALSE(platform->OnTheMove);
}

TEST_F(ObstacleTest, SwingingHammerNeverRestsAndStaysBetweenItsEnds) {
    GameObject* go = engine.scene().createGameObject("Hammer");
    engine::Transform* arm = &engine.scene().createGameObject("Body", &go->transform())->transform();
    arm->setLocalEulerAngles({0, 180, 0});
    go->addComponent<Hammer>();
    // last begins at the arm's starting yaw, so a first frame without movement counts as still. lo
    // and hi begin at opposite extremes, so the first reading replaces both.
    float last = 180, lo = 360, hi = 0;
    int still = 0, reversals = 0;
    bool wasLeft = true;
    for (int i = 0; i < 600; ++i) {
        frame();
        const float y = arm->localEulerAngles().y;
        if (std::abs(y - last) < 1e-4f) ++still;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        last = y;
        const bool left = go->getComponent<Hammer>()->left;
        if (left != wasLeft) ++reversals;
        wasLeft = left;
    }
    EXPECT_EQ(still, 0);
    EXPECT_GE(reversals, 4);
    // The swing has to stay within 45 degrees either side of the starting yaw of 180.
    EXPECT_GT(lo, 135.0f);
    EXPECT_LT(hi, 225.0f);
}

TEST_F(ObstacleTest, PixelHammerSwingsAtTwiceItsSpeedAfterEachReversal) {
    GameObject* go = engine.scene().createGameObject("Hammer");
    go->addComponent<engine::BoxCollider>();
    auto* rb = go->addComponent<engine::Rigidbody>();
    rb->setIsKinematic(true);
    auto* hammer = go->addComponent<Hammer_PixelBall>();
    // For a turn about z alone the quaternion's z is the sine of half the angle, so this recovers
    // the angle. It comes out signed, with no jump from 0 to 360 as the hammer crosses the middle.
    auto zAngle = [&] { return 2 * std::asin(go->transform().rotation().z) * engine::math::kRadToDeg; };
    bool reversed = false;
    for (int i = 0; i < 400 && !reversed; ++i) {
        frame();
        reversed = !hammer->left;
    }
    ASSERT_TRUE(reversed) << zAngle() << " " << hammer->addSpeed;
    EXPECT_FLOAT_EQ(hammer->addSpeed, 2.0f);
    EXPECT_NEAR(zAngle(), 47.2f, 3.0f); // the reversal sees the pose one step late
    // The steps right after the reversal turn at 2 x 50 degrees per second.
    const float before = zAngle();
    engine.runFrame(0.02f);
    engine.runFrame(0.02f);
    const float step = (zAngle() - before) / 2;
    // At 100 degrees per second a 0.02 s frame turns 2 degrees, negative because the hammer is now
    // swinging back. The change is averaged over two frames.
    EXPECT_NEAR(step, -2 * 50 * 0.02f, 0.15f);
    for (int i = 0; i < 60; ++i) engine.runFrame(0.02f);
    // 60 more frames are 1.2 s, by which time the doubled speed has to be over.
    EXPECT_FLOAT_EQ(hammer->addSpeed, 1.0f);
}

struct MassCase {
    int level; // the level played: the zone lies in it, between the levels before and after it
    bool heavy; // an addPlayerMass zone, else cutPlayerMass
    float before, after;
};
// GoogleTest finds this overload through the type's namespace and uses it to describe a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const MassCase& c, std::ostream* os) {
    *os << (c.heavy ? "heavy zone" : "light zone") << " in level " << c.level;
}
class MassZoneTest : public SkyTest, public testing::WithParamInterface<MassCase> {};

TEST_P(MassZoneTest, ZoneSetsTheMassByTheLevelItLiesIn) {
    const MassCase c = GetParam();
    GameObject* root = engine.scene().createGameObject("sky_GameRoot(Clone)");
    GameObject* levels = engine.scene().createGameObject("LevelRoot", &root->transform());
    auto levelName = [](int n) { return "Level" + std::to_string(n) + "(Clone)"; };
    // The neighbouring levels are there to catch a zone that reads the wrong one. In level 36 a
    // heavy zone leaves 100 alone, but taking level 37 by mistake would give 200.
    engine.scene().createGameObject(levelName(c.level - 1), &levels->transform());
    GameObject* played = engine.scene().createGameObject(levelName(c.level), &levels->transform());
    engine.scene().createGameObject(levelName(c.level + 1), &levels->transform());
    GameObject* holder = engine.scene().createGameObject("PlayerRoot", &root->transform());
    GameObject* ball = engine.scene().createGameObject("Ball_Rg", &holder->transform());
    ball->setTag("Player");
    ball->addComponent<engine::SphereCollider>();
    auto* rb = ball->addComponent<engine::Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(c.before);
    GameObject* obstacles = engine.scene().createGameObject("Obstacles", &played->transform());
    // The zone is two levels below the level object, with Obstacles between them. Zone and ball
    // both stay at the origin, so they overlap from the first frame, and with gravity off the ball
    // does not drop out.
    GameObject* zone = engine.scene().createGameObject("Zone", &obstacles->transform());
    zone->addComponent<engine::BoxCollider>()->setIsTrigger(true);
    if (c.heavy)
        zone->addComponent<addPlayerMass>();
    else
        zone->addComponent<cutPlayerMass>();
    frames(2);
    EXPECT_FLOAT_EQ(rb->mass(), c.after);
}

// Heavy zones act at 37 and 50 but not at 36. Light zones give 100 at levels 3 and 40 and 75 at
// 50; the last case rises from 60 to 100, so the zone sets a mass and does not subtract one.
INSTANTIATE_TEST_SUITE_P(Levels, MassZoneTest,
                         testing::Values(MassCase{37, true, 100, 200}, MassCase{50, true, 100, 200},
                                         MassCase{36, true, 100, 100}, MassCase{40, false, 200, 100},
                                         MassCase{50, false, 200, 75}, MassCase{3, false, 60, 100}));

} // namespace
