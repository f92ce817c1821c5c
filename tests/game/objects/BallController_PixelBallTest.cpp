/*
 * Runs a BallController_PixelBall through real physics steps and checks the roll of the visual
 * ball, the view angle, deaths, hit sounds, drag steering and the camera offset. The fixture's
 * constructor builds the camera rig and the visual ball; startUp then adds the physics ball and
 * has to be called first, because body and ball are null until then. A test next sets a velocity,
 * places a box, moves the camera or feeds a drag, runs a counted number of steps and compares the
 * result with a worked-out value. Boxes are placed after startUp, so nothing is touched during the
 * start-up steps.
 */
#include "objects/BallController_PixelBall.h"

#include <cmath>
#include <functional>

#include "core/Common_PixelBall.h"
#include "core/EventMgr.h"
#include "core/EventName_PixelBall.h"
#include "engine/render/Camera.h"
#include "game/level/SkyFixtures.h"

namespace {

using engine::GameObject;
using engine::Vec3;
namespace math = engine::math;

constexpr float kStep = 0.02f; // one frame is one physics step here

// The Pixel ball as its level controller rigs it, on a Bullet world with
// the Pixel gravity, every frame one physics step.
class PixelBallTest : public SkyTest {
protected:
    // isGame sits in an instance shared by the tests, so it is lowered here and again in the
    // destructor; otherwise one test's running game would carry over into the next one's start-up.
    PixelBallTest() {
        engine::PhysicsWorld::current().setGravity({0, -19.62f, 0});
        cameraRoot = &engine.scene().createGameObject("CameraRoot")->transform();
        GameObject* cam = engine.scene().createGameObject("Camera3D", cameraRoot);
        cam->transform().setLocalPosition(Common_PixelBall::Instance().cameraStartPos);
        view = cam->addComponent<engine::Camera>();
        view->setFieldOfView(60);
        visual = &engine.scene().createGameObject("Ball")->transform();
        engine.scene().createGameObject("Skin", visual);
        EventMgr::Instance().AddListener(EventName_PixelBall::ballDie, event_handler(this, &PixelBallTest::heardDeath));
        Common_PixelBall::Instance().isGame = false;
    }
    // The listener holds a pointer to this fixture while the event manager outlives it. It has to
    // be removed with the same object and method, or a later ballDie would call into a destroyed
    // fixture.
    ~PixelBallTest() override {
        EventMgr::Instance().RemoveListener(EventName_PixelBall::ballDie,
                                            event_handler(this, &PixelBallTest::heardDeath));
        Common_PixelBall::Instance().isGame = false;
    }
    void heardDeath(const std::string&, const EventData&) { ++deaths; }

    // The ball at `at`, its start-up task run to the end, held weightless.
    void startUp(Vec3 at = Vec3(0.0f)) {
        GameObject* go = engine.scene().createGameObject("Ball_Rg");
        go->setTag("Player");
        go->transform().setPosition(at);
        go->addComponent<engine::SphereCollider>()->setRadius(0.4f);
        body = go->addComponent<engine::Rigidbody>();
        body->setMass(100);
        ball = go->addComponent<BallController_PixelBall>();
        ball->_followBall = visual;
        ball->_cameraRoot = cameraRoot;
        // Gravity goes off before the first step, so the ball does not fall away from `at` during
        // start-up.
        body->setUseGravity(false);
        // 26 steps of 0.02 s give the start-up task 0.52 s; isGame is raised only after that.
        steps(26);
        Common_PixelBall::Instance().isGame = true;
    }
    // beginFrame comes before feed, so the input that feed sets belongs to the frame that runFrame
    // then plays. feed is called again for each step, and an empty one is skipped.
    void steps(int count, const std::function<void(engine::Input&)>& feed = {}) {
        for (int i = 0; i < count; ++i) {
            engine.input().beginFrame();
            if (feed) feed(engine.input());
            engine.runFrame(kStep);
        }
    }
    GameObject* box(const char* name, const char* tag, Vec3 at, Vec3 size) {
        GameObject* go = engine.scene().createGameObject(name);
        go->setTag(tag);
        go->transform().setPosition(at);
        go->addComponent<engine::BoxCollider>()->setSize(size);
        return go;
    }

    engine::Transform* cameraRoot = nullptr;
    engine::Camera* view = nullptr;
    engine::Transform* visual = nullptr;
    engine::Rigidbody* body = nullptr;
    BallController_PixelBall* ball = nullptr;
    int deaths = 0;
};

// perStep works out as 3 degrees for each rad/s of spin, with the spin capped at 7: 0.5 gives 1.5,
// 5 gives 15, and 20 is cut to 7 and gives 21. The sliding case pairs the highest speed with the
// smallest roll, so a roll driven by speed would fail it.
struct RollCase {
    const char* name;
    float speed, spin; // linear m/s, angular rad/s
    float perStep;     // degrees the visual ball rolls each step
};
class PixelRollTest : public PixelBallTest, public testing::WithParamInterface<RollCase> {};

TEST_P(PixelRollTest, TheVisualBallRollsByItsSpinNotItsSpeed) {
    startUp();
    // Without drag the spin set below is not damped during the step that is measured.
    body->setAngularDrag(0);
    body->setVelocity({0, 0, GetParam().speed});
    body->setAngularVelocity({GetParam().spin, 0, 0});
    float last = ball->xRot;
    steps(1);
    float advance = ball->xRot - last;
    // xRot may wrap past a full turn within the step: going from 350 to 11 reads as -339, and
    // adding 360 gives the true advance of 21.
    if (advance < 0) advance += 360;
    EXPECT_NEAR(advance, GetParam().perStep, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Spins, PixelRollTest,
    testing::Values(RollCase{"SlidingFastBarelySpinning", 12, 0.5f, 1.5f},
                    RollCase{"SpinningFastCapsAtSeven", 2, 20, 21}, RollCase{"RollingSlowly", 2, 5, 15}),
    [](const testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

// speed is in m/s and target is the field of view in degrees that the camera heads for. The two
// cases lie on either side of the 15 m/s threshold, where both the target and the rate change.
struct ViewCase {
    const char* name;
    float speed;
    float target;
};
class PixelViewTest : public PixelBallTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(PixelViewTest, TheViewWidensTowardItsTargetBySpeed) {
    startUp();
    body->setVelocity({0, 0, GetParam().speed});
    steps(1);
    // The speed is read back after the step instead of taken from the case, so a small loss to
    // drag does not upset the expected value.
    const float s = math::magnitude(body->velocity());
    const float k = s >= 15 ? 0.5f : 0.3f;
    // One step covers only a fraction s * kStep * k of the way from 60. At 20 m/s that is 0.2 of
    // 45 degrees, so about 69; at 10 m/s it is 0.06 of 40, so about 62.4.
    EXPECT_NEAR(view->fieldOfView(), 60 + (GetParam().target - 60) * s * kStep * k, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PixelViewTest,
                         testing::Values(ViewCase{"FastToward105", 20, 105}, ViewCase{"SlowToward100", 10, 100}),
                         [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

struct DeadCase {
    const char* name;
    const char* objectName;
    const char* tag;
    bool dies;
};
class PixelDeadSurfaceTest : public PixelBallTest, public testing::WithParamInterface<DeadCase> {};

TEST_P(PixelDeadSurfaceTest, ADeadSurfaceIsKnownByItsTag) {
    startUp({0, 1, 0});
    // The box top is at 0.4 + 0.3 = 0.7 and the ball's underside at 1 - 0.4 = 0.6, so they overlap
    // by 0.1 at once. The weightless ball needs no fall to make contact.
    box(GetParam().objectName, GetParam().tag, {0, 0.4f, 0}, {4, 0.6f, 4});
    steps(3);
    // An exact count also catches a death that is announced again in a later step of the same
    // contact.
    EXPECT_EQ(deaths, GetParam().dies ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, PixelDeadSurfaceTest,
    testing::Values(DeadCase{"DeadPanelTag", "Void", "Collision_DeadPanel", true},
                    DeadCase{"DeadColliderTag", "Plane", "DeadCollider", true},
                    DeadCase{"DeadColliderNameOnly", "DeadCollider", "Untagged", false}),
    [](const testing::TestParamInfo<DeadCase>& info) { return std::string(info.param.name); });

struct HitCase {
    const char* name;
    const char* tag;
    int sounds;
};
class PixelHitTest : public PixelBallTest, public testing::WithParamInterface<HitCase> {};

TEST_P(PixelHitTest, HardHitsSoundOnPathsAndPipesOnly) {
    startUp({0, 0, 0});
    box("Block", GetParam().tag, {0, 0, 2}, {4, 4, 1});
    body->setVelocity({0, 0, 12});
    // The near face is at z = 1.5 and the ball's front at 0.4, a gap of 1.1. At 12 m/s the ball
    // covers 0.24 a step and hits in the fifth, which leaves steps over to show that one hit
    // sounds only once.
    steps(12);
    EXPECT_EQ(countOf("ballcollision"), GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, PixelHitTest,
                         testing::Values(HitCase{"Path", "Collision_path", 1}, HitCase{"Pipe", "Collision_pipe", 1},
                                         HitCase{"WallIsSilent", "Collision_wall", 0}),
                         [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

struct ShapeCase {
    const char* name;
    engine::Vec2 px; // one frame of mouse drag, pixels
    float X, Y;      // the drag after shaping, axis units
};
class PixelDragTest : public PixelBallTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(PixelDragTest, AMouseDragIsShapedAsOnAPhoneInsideThePhysicsStep) {
    startUp();
    body->setAngularDrag(0);
    steps(1, [&](engine::Input& input) {
        input.setMouseButton(0, true);
        input.moveMouse(GetParam().px);
    });
    // A torque held for one step changes the spin by torque x time / inertia, so this is the spin
    // gained per axis unit of drag. The ball starts without spin, so the gain is the whole spin.
    const float perUnit = ball->initial_torque * kStep / body->inertiaTensor().x;
    // Forward drag turns the ball about +x and rightward drag about -z, which are the axes for
    // rolling toward +z and +x.
    const Vec3 expected = perUnit * Vec3(GetParam().Y, 0, -GetParam().X);
    const Vec3 spin = body->angularVelocity();
    // The tolerance is 2 percent of the expected spin; the small constant keeps it above zero on
    // the axis that should not turn.
    EXPECT_NEAR(spin.x, expected.x, 0.02f * std::abs(expected.x) + 1e-4f);
    EXPECT_NEAR(spin.z, expected.z, 0.02f * std::abs(expected.z) + 1e-4f);
}

// At 0.1 axis units a pixel, the first step of a drag at a fifth of its
// strength: sideways at 0.6 (and at most 10 units), backward at half.
INSTANTIATE_TEST_SUITE_P(Drags, PixelDragTest,
                         testing::Values(ShapeCase{"Forward", {0, 30}, 0, 0.6f},
                                         ShapeCase{"BackIsHalved", {0, -30}, 0, -0.3f},
                                         ShapeCase{"RightAtSixTenths", {30, 0}, 0.36f, 0},
                                         ShapeCase{"SidewaysFlickClampsAtTen", {300, 0}, 1.2f, 0}),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(PixelBallTest, TheCameraSettlesOnItsOffsetAtHalfTheSkyRate) {
    startUp();
    engine::Transform* camera = cameraRoot->child(0);
    camera->setLocalPosition({0, 3, -6});
    const Vec3 rest = Common_PixelBall::Instance().cameraStartPos;
    steps(1);
    // 5 x 0.02 = 0.1, so one step closes a tenth of the gap to the rest offset.
    const Vec3 expected = math::lerp(Vec3(0, 3, -6), rest, 5 * kStep);
    EXPECT_LT(math::distance(camera->localPosition(), expected), 1e-3f);
}

} // namespace
