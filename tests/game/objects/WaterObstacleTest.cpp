/*
 * Steps the water obstacles through simulated time and checks how they move, when they pause and
 * what they do to a ball. Obstacles are built in code rather than loaded from templates, so each
 * test sets the speeds and times it relies on, and where a component reads them on waking the
 * object is kept inactive until they are in. The expected numbers follow from steps of 1/60
 * second. Loops that wait for a state change read the component's own fields, such as left or
 * endPos, after every frame.
 */
#include <cmath>

#include "core/CollisionName_Water.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/WaterFixture.h"
#include "objects/Obstacke_Unset_Water.h"
#include "objects/Obstacle_Blades_Water.h"
#include "objects/Obstacle_Bola_Water.h"
#include "objects/Obstacle_Curve_Water.h"
#include "objects/Obstacle_HairDryer_Water.h"
#include "objects/Obstacle_Hammer_Water.h"
#include "objects/Obstacle_QiaoQiaoBan_Water.h"
#include "objects/Obstacle_Shark_Water.h"
#include "objects/Obstacle_Torus_Water.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class WaterObstacleTest : public WaterTest {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    int countOf(const std::string& clip) {
        auto all = played();
        return static_cast<int>(std::count(all.begin(), all.end(), clip));
    }
    // The body is kinematic, so the obstacle component turns it and neither gravity nor contacts
    // can move it.
    GameObject* kinematicPiece(const char* name) {
        GameObject* go = engine.scene().createGameObject(name);
        auto* body = go->addComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        go->addComponent<engine::BoxCollider>();
        return go;
    }
    // The player's tag marks it as the ball, and without gravity any velocity it gains comes from
    // the obstacle under test.
    GameObject* ballAt(Vec3 at) {
        GameObject* go = engine.scene().createGameObject("Ball_Rg");
        go->setTag("Player");
        go->transform().setPosition(at);
        go->addComponent<engine::SphereCollider>()->setRadius(0.35f);
        go->addComponent<engine::Rigidbody>()->setUseGravity(false);
        return go;
    }
};

TEST_F(WaterObstacleTest, BladesArriveExactlyTurnStraightBackAndFlipTheirSpinAfterAFullTurn) {
    GameObject* go = engine.scene().createGameObject("Blades");
    auto* blades = go->addComponent<Obstacle_Blades_Water>();
    blades->speed = 7; // 7/60 per frame does not divide 1
    blades->stopTime = 5;
    blades->EndPosition = {0, 0, 1};
    int travel = 0;
    // OnTheMove turns true on arrival. The limit of 60 frames ends the loop if that never happens,
    // and the count below then fails.
    while (!blades->OnTheMove && travel < 60) {
        frame();
        ++travel;
    }
    // Eight steps of 7/60 reach 0.933 and the ninth would reach 1.05, so the ninth is cut short at
    // the end position.
    EXPECT_EQ(travel, 9);
    EXPECT_EQ(go->transform().localPosition(), Vec3(0, 0, 1)); // exactly
    frame();
    EXPECT_LT(go->transform().localPosition().z, 1.0f); // no pause, whatever stopTime says
    // 200 degrees a second: past 360 after 1.8 s the spin turns the other way,
    // from the same angle, with no jump.
    while (blades->left) frame();
    // The timer starts again at the flip, so it holds at most one frame's turn, 200/60 or about
    // 3.33 degrees.
    EXPECT_LT(blades->timer, 200.0f / 60.0f + 1e-3f);
    const float before = blades->timer;
    frame();
    // One frame after the flip the blades stand at minus the timer's angle. A full turn of 360
    // equals 0, which is why counting backwards from there causes no jump.
    EXPECT_NEAR(engine::math::angle(go->transform().rotation(), engine::math::angleAxis(-(before + 200.0f / 60.0f),
                                                                                          engine::math::kUp)),
                0, 0.05f);
}

TEST_F(WaterObstacleTest, ABolaIsFastOnlyAtFirstWhileAHammerSpeedsUpAfterEveryReversal) {
    auto* bola = kinematicPiece("Bola")->addComponent<Obstacle_Bola_Water>();
    auto* hammer = kinematicPiece("Hammer")->addComponent<Obstacle_Hammer_Water>();
    hammer->Speed = 50;
    // The boost each has just after its second reversal.
    int bolaTurns = 0, hammerTurns = 0;
    // Both obstacles start with left true. A different start value here would count the first
    // frame as a reversal and shift the sample by one.
    bool bolaLeft = true, hammerLeft = true;
    float bolaBoost = -1, hammerBoost = -1;
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        // The counter goes up only in frames where the direction changed, since the right side of
        // && is skipped otherwise. The boost is therefore sampled once, in the frame of the second
        // reversal.
        if (bola->left != bolaLeft && ++bolaTurns == 2) bolaBoost = bola->addSpeedGame;
        if (hammer->left != hammerLeft && ++hammerTurns == 2) hammerBoost = hammer->addSpeed;
        bolaLeft = bola->left;
        hammerLeft = hammer->left;
    }
    EXPECT_FLOAT_EQ(bolaBoost, 1);   // eased off, 0.5 a second, and not raised again
    EXPECT_FLOAT_EQ(hammerBoost, 2); // set again at the reversal
    EXPECT_FLOAT_EQ(bola->addSpeedGame, 1);
    // Both reverse at a quaternion z of 0.5: about 60 degrees.
    EXPECT_LT(std::abs(bola->_rigidbody->rotation().z), 0.53f);
    // A quaternion's z is the sine of half the angle, and sin 30 is 0.5, hence 60 degrees. The
    // limit of 0.53, about 64 degrees, leaves room for the step that passes the mark.
    EXPECT_LT(std::abs(hammer->_rigidbody->rotation().z), 0.53f);
}

struct BoardCase {
    const char* name;
    bool curve;
    // The quaternion x at which the board turns back: 0.2 is a tilt of about 23 degrees and 0.5 is
    // 60.
    float reverseAt;
};
class TiltingBoardTest : public WaterObstacleTest, public testing::WithParamInterface<BoardCase> {};

TEST_P(TiltingBoardTest, PausesAtTheStartAndAtEachEnd) {
    GameObject* go = kinematicPiece("Board");
    // The two component types have no common pointer type of their own, so one branch is cast to
    // the shared base for the conditional to compile.
    Obstacle_QiaoQiaoBan* board = GetParam().curve
                                      ? static_cast<Obstacle_QiaoQiaoBan*>(go->addComponent<Obstacle_Curve_Water>())
                                      : go->addComponent<Obstacle_QiaoQiaoBan_Water>();
    board->Speed = 40;
    seconds(0.9f);
    EXPECT_FLOAT_EQ(board->_rigidbody->rotation().x, 0); // still in its first second's pause
    while (board->left) frame();
    // The loop stops in the frame where left turns false, so this is the tilt at which the board
    // comes to rest.
    const float end = board->_rigidbody->rotation().x;
    EXPECT_GE(end, GetParam().reverseAt);
    seconds(0.9f);
    EXPECT_FLOAT_EQ(board->_rigidbody->rotation().x, end); // resting at the end
    // Together with the 0.9 seconds before, this makes 1.2, past the one second pause, so the
    // board must be on its way back.
    seconds(0.3f);
    EXPECT_LT(board->_rigidbody->rotation().x, end);
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Boards, TiltingBoardTest,
                         testing::Values(BoardCase{"Seesaw", false, 0.2f}, BoardCase{"Curve", true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterObstacleTest, TheSharkPicksANewTargetOnExactArrivalAndKeepsItsHeight) {
    GameObject* go = engine.scene().createGameObject("Shark");
    go->transform().setLocalPosition({0, -0.2f, 0});
    auto* shark = go->addComponent<Obstacle_Shark_Water>();
    // The first target exists as soon as the component has been added, before any frame has run.
    const Vec3 first = shark->endPos;
    EXPECT_LE(std::abs(first.x), 30.0f);
    EXPECT_LE(std::abs(first.z), 30.0f);
    EXPECT_FLOAT_EQ(first.y, -0.2f);
    int frames = 0;
    // The farthest target is a corner 42.4 units away, about 849 frames at 0.05 a frame, so 2400
    // frames are ample and only stop a shark that never arrives.
    while (shark->endPos == first && frames < 60 * 40) {
        frame();
        ++frames;
        EXPECT_FLOAT_EQ(go->transform().localPosition().y, -0.2f);
    }
    ASSERT_NE(shark->endPos, first);
    // The new target is picked in the frame of arrival, before any step towards it, so the
    // position still equals the old target.
    EXPECT_EQ(go->transform().localPosition(), first); // it got there exactly
    // 3 units a second: the frames it took are the distance it swam.
    EXPECT_NEAR(frames, std::ceil(engine::math::magnitude(first - Vec3(0, -0.2f, 0)) / (3.0f / 60.0f)), 1);
}

struct BlowerCase {
    const char* name;
    float interval, length;
    const char* blowing; // one letter a quarter second from the start: '#' blowing, '.' pausing
};
class SideBlowerTest : public WaterObstacleTest, public testing::WithParamInterface<BlowerCase> {};

TEST_P(SideBlowerTest, PausesThenBlowsInTurnAndPushesOnlyWhileBlowing) {
    // Built inactive so the template values are in before it wakes.
    GameObject* go = engine.scene().createGameObject("Blower");
    go->setActive(false);
    // The effect is a child that starts hidden. The blower switches it on and off, which lets the
    // test see the cycle from outside.
    GameObject* effect = engine.scene().createGameObject("Effect_HairDryer", &go->transform());
    effect->setActive(false);
    go->addComponent<engine::BoxCollider>()->setIsTrigger(true);
    go->transform().setLocalScale(Vec3(6.0f));
    auto* blower = go->addComponent<Obstacle_HairDryer_Water>();
    blower->speed = 400;
    blower->time_interval = GetParam().interval;
    blower->time_length = GetParam().length;
    go->setActive(true);
    GameObject* ball = ballAt({1, 0, 0});
    auto* body = ball->getComponent<engine::Rigidbody>();
    std::string seen;
    for (int quarter = 0; quarter < static_cast<int>(std::string(GetParam().blowing).size()); ++quarter) {
        const float vxBefore = body->velocity().x;
        // The ball goes back to the same spot each quarter, or the first blow would carry it out
        // of the zone and later ones would not reach it.
        body->setPosition({1, 0, 0});
        seconds(0.25f);
        const bool on = effect->activeSelf();
        seen += on ? '#' : '.';
        // Pushed away from the blower, sideways only, only while it blows.
        if (on) {
            // The velocity was cleared at the end of the previous quarter, so any gain was made
            // within this one.
            EXPECT_GT(body->velocity().x, vxBefore);
        }
        // Whenever the effect is hidden, the component must also say that it is pausing.
        if (!on && !blower->isCD) ADD_FAILURE() << "the effect shows a pause while blowing";
        EXPECT_FLOAT_EQ(body->velocity().y, 0);
        body->setVelocity(Vec3(0.0f));
    }
    EXPECT_EQ(seen, GetParam().blowing);
}

// With 0.6 and 0.9 it pauses to 0.6 s, blows to 1.5, pauses to 2.4 and blows to 3.3. Samples fall
// every 0.25 s, so two dots come first, then four marks from 0.75 to 1.5, three dots, four marks
// and three dots. The interval counts for the first pause only, and zero or less keeps the blower
// off.
INSTANTIATE_TEST_SUITE_P(
    Cycles, SideBlowerTest,
    testing::Values(BlowerCase{"FirstPauseThenEvenTurns", 0.6f, 0.9f, "..####...####..."},
                    BlowerCase{"NoFirstPauseNeverStarts", 0, 1, "........"},
                    BlowerCase{"NegativeFirstPauseNeverStarts", -1, 1, "........"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterObstacleTest, AnUpdraftLiftsAndHoldsTheSpinThenFreesTheBallWhenItLeaves) {
    GameObject* go = engine.scene().createGameObject("Updraft");
    go->setActive(false);
    auto* zone = go->addComponent<engine::BoxCollider>();
    zone->setIsTrigger(true);
    zone->setSize(Vec3(4.0f));
    auto* blower = go->addComponent<Obstacle_HairDryer_Water>();
    // In this mode the push goes up, and it is expected within five frames without any pause times
    // being set.
    blower->isGoUp = true;
    blower->speed = 500;
    go->setActive(true);
    GameObject* ball = ballAt({0, 0, 0});
    auto* body = ball->getComponent<engine::Rigidbody>();
    frames(5);
    EXPECT_GT(body->velocity().y, 0);
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    // The zone is 4 units wide around the origin, so 20 units away is well outside and the
    // rotation must be released.
    body->setPosition({20, 0, 0});
    frames(5);
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
}

TEST_F(WaterObstacleTest, ABumperRingThrowsTheBallAwayHorizontallyWhateverItWeighs) {
    // Both masses must leave at the same speed, so a push that is divided by the mass would fail
    // for one of them.
    for (float mass : {220.0f, 400.0f}) {
        GameObject* ring = engine.scene().createGameObject("Ring");
        ring->addComponent<engine::SphereCollider>()->setRadius(0.5f);
        ring->addComponent<Obstacle_Torus_Water>()->speed = 6;
        // Touching the ring along (0.6, 0.8, 0): only the sideways part
        // of that direction is kept, not renormalised: 0.6 x 6.
        GameObject* ball = ballAt({0.48f, 0.64f, 0});
        // The centres are 0.8 apart and the radii add up to 0.85, so the two overlap from the
        // start and no approach is needed.
        auto* body = ball->getComponent<engine::Rigidbody>();
        body->setMass(mass);
        frames(2);
        EXPECT_NEAR(body->velocity().x, 3.6f, 0.6f) << mass;
        EXPECT_NEAR(body->velocity().z, 0, 1e-3f) << mass;
        // Ring and ball are cleared away before the next mass, because the new pair is built in
        // the same place.
        engine::destroy(ring);
        engine::destroy(ball);
        frame();
    }
    EXPECT_EQ(countOf("obstacle_water"), 2);
}

struct PropCase {
    const char* name;
    int type;
    bool capsuleAfterTouch;
};
class FloatingPropTest : public WaterObstacleTest, public testing::WithParamInterface<PropCase> {};

TEST_P(FloatingPropTest, ChangesColliderOnlyForTypeZeroAndSinksInTheWater) {
    GameObject* prop = engine.scene().createGameObject("Barrel");
    prop->setActive(false);
    prop->addComponent<engine::Rigidbody>()->setUseGravity(false);
    auto* boxShape = prop->addComponent<engine::BoxCollider>();
    auto* capsule = prop->addComponent<engine::CapsuleCollider>();
    prop->addComponent<Obstacke_Unset_Water>()->Obstacke_Type = GetParam().type;
    prop->setActive(true);
    EXPECT_TRUE(boxShape->enabled());
    // Type 0 wakes with just its box, while the other type keeps both shapes on.
    EXPECT_EQ(capsule->enabled(), GetParam().type != 0);
    GameObject* ball = ballAt({0.8f, 0, 0});
    ball->getComponent<engine::Rigidbody>()->setVelocity({-2, 0, 0});
    frames(5);
    EXPECT_EQ(capsule->enabled(), GetParam().capsuleAfterTouch || GetParam().type != 0);
    // A touch swaps the box for the capsule in type 0. Type 1 comes through the same touch with
    // both still enabled.
    EXPECT_EQ(boxShape->enabled(), !GetParam().capsuleAfterTouch);
    engine::destroy(ball);
    GameObject* sea = engine.scene().createGameObject("DeadCollider");
    sea->setTag(CollisionName_Water::dead_Panel);
    sea->transform().setPosition({0, -3, 0});
    sea->addComponent<engine::BoxCollider>()->setSize({50, 1, 50});
    // Gravity is switched on only now, so the collider checks ran on a prop that was not falling.
    prop->getComponent<engine::Rigidbody>()->setUseGravity(true);
    engine::Ref<GameObject> kept(prop);
    seconds(2);
    EXPECT_FALSE(kept);
    // Hitting the sea both removes the prop and plays its sound a single time.
    EXPECT_EQ(countOf("inwater"), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, FloatingPropTest,
                         testing::Values(PropCase{"BoxUntilTouched", 0, true}, PropCase{"AlwaysAsBuilt", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
