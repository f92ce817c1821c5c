#include "objects/BallController.h"

#include <cmath>

#include "core/AudionSoundMgr.h"
#include "core/EventName.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/platform/TouchTracker.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/level/SkyFixtures.h"
#include "level/GameRootCtrl.h"
#include "objects/BallTuning.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

constexpr float kStep = 0.02f; // one frame is one physics step here
constexpr float kBallRadius = 0.45f; // the shipped ball's, so it starts resting on a track

// The Sky ball as the level controller rigs it: "Ball_Rg" with its body and
// controller, the visual "Ball" with a skin child, and the camera rig. Every
// frame lasts one physics step, so a frame's steering meets exactly one step.
class BallControllerTest : public SkyTest {
protected:
    BallControllerTest() {
        engine::Resources::setRoots({kSkyFixtures, ROLLWAY_SOURCE_ASSETS});
        engine::PhysicsWorld::current().setGravity({0, -19.62f, 0});
        cameraRoot = &engine.scene().createGameObject("CameraRoot")->transform();
        GameObject* cam = engine.scene().createGameObject("Camera3D", cameraRoot);
        cam->transform().setLocalPosition(GameRootCtrl::cameraStartPos);
        view = cam->addComponent<engine::Camera>();
        visual = &engine.scene().createGameObject("Ball")->transform();
        engine.scene().createGameObject("Skin", visual);
    }

    // Makes the ball at `at` and runs its start-up task to the end, the ball
    // held still and weightless. (A track may be made before or after it:
    // the engine's LateTrackTest rolls a ball over a track made after it.)
    void startUp(bool touchDevice = false, Vec3 at = Vec3(0.0f)) {
        if (touchDevice) engine.app().platform = engine::RuntimePlatform::Android;
        makeBall(at);
        body->setUseGravity(false);
        Common::Instance().isGame = false;
        steps(26);
        Common::Instance().isGame = true;
    }
    void makeBall(Vec3 at) {
        // The shipped ball body: its mass, drag, grip and size as players get them.
        GameObject* go = engine::instantiate(engine::Resources::load<const engine::Template>("Templates/SkyBall"));
        go->transform().setPosition(at);
        body = go->getComponent<engine::Rigidbody>();
        ball = go->addComponent<BallController>();
        ball->_followBall = visual;
        ball->_cameraRoot = cameraRoot;
    }

    void step(const std::function<void(engine::Input&)>& feed = {}) {
        engine::Input& input = engine.input();
        input.beginFrame();
        touches.beginFrame(input);
        if (feed) feed(input);
        engine.runFrame(kStep);
    }
    void steps(int count, const std::function<void(engine::Input&)>& feed = {}) {
        for (int i = 0; i < count; ++i) step(feed);
    }

    // One frame of dragging by px pixels: the mouse with its button held, or
    // the first finger (which the pointer axes follow on a phone).
    void drag(bool touch, Vec2 px) {
        step([&](engine::Input& input) {
            if (touch) {
                finger += px;
                touches.move(1, finger, input);
            } else {
                input.setMouseButton(0, true);
            }
            input.moveMouse(px);
        });
    }
    void putFingerDown() {
        step([&](engine::Input& input) { touches.down(1, finger, input); });
    }
    // A frame with the mouse button up, or the finger resting.
    void rest() {
        step([](engine::Input& input) { input.setMouseButton(0, false); });
    }

    GameObject* box(const char* name, const char* tag, Vec3 at, Vec3 size, bool trigger) {
        GameObject* go = engine.scene().createGameObject(name);
        go->setTag(tag);
        go->transform().setPosition(at);
        auto* collider = go->addComponent<engine::BoxCollider>();
        collider->setSize(size);
        collider->setIsTrigger(trigger);
        return go;
    }

    // Angular velocity one unit of shaped drag adds in one step: torque
    // initial_torque over the sphere's inertia.
    float spinPerUnit() const { return ball->initial_torque * kStep / body->inertiaTensor().x; }

    engine::Transform* cameraRoot = nullptr;
    engine::Camera* view = nullptr;
    engine::Transform* visual = nullptr;
    engine::Rigidbody* body = nullptr;
    BallController* ball = nullptr;
    engine::TouchTracker touches;
    Vec2 finger{270, 300};
};

struct ShapeCase {
    const char* name;
    bool touch;
    Vec2 px;         // one frame of drag, pixels
    float X, Y;      // the drag after shaping, axis units
};
class DragShapeTest : public BallControllerTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(DragShapeTest, FirstFrameOfADragBecomesTorqueAboutTheCameraAxes) {
    const ShapeCase& c = GetParam();
    startUp(c.touch);
    if (c.touch) putFingerDown();
    drag(c.touch, c.px);
    rest(); // the step that takes the frame's torque
    // Upward drags roll the ball away from the camera (about its right axis),
    // rightward drags to the right (about its negated forward axis).
    const Vec3 expected = spinPerUnit() * Vec3(c.Y, 0, -c.X);
    const Vec3 spin = body->angularVelocity();
    EXPECT_NEAR(spin.x, expected.x, 0.02f * std::abs(expected.x) + 1e-4f);
    EXPECT_NEAR(spin.y, 0, 1e-4f);
    EXPECT_NEAR(spin.z, expected.z, 0.02f * std::abs(expected.z) + 1e-4f);
    EXPECT_EQ(body->velocity(), Vec3(0.0f)); // torque only, on the ground
}

// At 0.1 axis units a pixel; the first frame of a drag is at a fifth of its
// strength (the ramp climbs 10 a second).
INSTANTIATE_TEST_SUITE_P(
    Drags, DragShapeTest,
    testing::Values(ShapeCase{"MouseRight", false, {30, 0}, 0.6f, 0},
                    ShapeCase{"MouseBackIsFullStrength", false, {0, -30}, 0, -0.6f},
                    ShapeCase{"MouseFlickClampsAt15", false, {300, 0}, 3.0f, 0},
                    ShapeCase{"TouchForward", true, {0, 30}, 0, 0.6f},
                    ShapeCase{"TouchBackIsHalved", true, {0, -30}, 0, -0.3f},
                    ShapeCase{"TouchForwardRight", true, {20, 30}, 0.24f, 0.6f},
                    ShapeCase{"TouchMostlyRightHalvesForward", true, {60, 30}, 0.72f, 0.3f},
                    ShapeCase{"TouchMostlyLeftKeepsForward", true, {-60, 30}, -0.72f, 0.6f}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(BallControllerTest, UntilStartUpEndsEveryPlatformSteersWithTheMouse) {
    engine.app().platform = engine::RuntimePlatform::Android;
    makeBall(Vec3(0.0f));
    body->setUseGravity(false);
    Common::Instance().isGame = true;
    step();
    drag(false, {0, 30});
    rest();
    EXPECT_GT(body->angularVelocity().x, 0.1f);
    EXPECT_TRUE(ball->isEditorInput);

    body->setAngularVelocity(Vec3(0.0f));
    steps(25);
    EXPECT_FALSE(ball->isEditorInput);
    drag(false, {0, 30});
    rest();
    EXPECT_EQ(body->angularVelocity(), Vec3(0.0f));
}

struct RestCase {
    const char* name;
    bool touch;
    float rampAfter; // after three drag frames (0.6) and five resting ones
};
class RestingDragTest : public BallControllerTest, public testing::WithParamInterface<RestCase> {};

TEST_P(RestingDragTest, ResumedRestDecaysTheRampAndAddsNoTorque) {
    startUp(GetParam().touch);
    if (GetParam().touch) putFingerDown();
    for (int i = 0; i < 3; ++i) drag(GetParam().touch, {0, 20});
    EXPECT_NEAR(ball->addIncrement, 0.6f, 1e-5f);
    rest(); // takes the last drag's torque
    const float spun = math::magnitude(body->angularVelocity());
    steps(4, [](engine::Input& input) { input.setMouseButton(0, false); });
    EXPECT_NEAR(ball->addIncrement, GetParam().rampAfter, 1e-5f);
    EXPECT_LE(math::magnitude(body->angularVelocity()), spun);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RestingDragTest,
                         testing::Values(RestCase{"FingerHeldStill", true, 0.4f},
                                         RestCase{"MouseButtonUp", false, 0.5f}),
                         [](const testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

struct BrakeCase {
    const char* name;
    Vec3 velocity;
    Vec2 px;
    bool braked;
};
class BrakeTest : public BallControllerTest, public testing::WithParamInterface<BrakeCase> {};

TEST_P(BrakeTest, BackwardDragAlongTheHeadingBrakesTheSpin) {
    startUp();
    body->setVelocity(GetParam().velocity);
    body->setAngularVelocity({4, 3, 2});
    step(); // measures the heading error
    const Vec3 before = body->angularVelocity();
    drag(false, GetParam().px);
    const Vec3 after = body->angularVelocity(); // set by the steering, the drag's torque not yet applied
    const float damped = 1 / (1 + body->angularDrag() * kStep);
    if (GetParam().braked) {
        EXPECT_NEAR(after.x, 0.9f * before.x * damped, 1e-3f);
        EXPECT_EQ(after.y, 0);
        EXPECT_NEAR(after.z, 0.9f * before.z * damped, 1e-3f);
    } else {
        EXPECT_NEAR(after.y, before.y * damped, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headings, BrakeTest,
    testing::Values(BrakeCase{"BackAlongTheCamera", {0, 0, 6}, {0, -10}, true},
                    BrakeCase{"BackAtFortyFiveDegrees", {4.2f, 0, 4.2f}, {0, -10}, false},
                    BrakeCase{"ForwardAlongTheCamera", {0, 0, 6}, {0, 10}, false}),
    [](const testing::TestParamInfo<BrakeCase>& info) { return std::string(info.param.name); });

struct AirCase {
    const char* name;
    bool touch;
    Vec2 px;
    Vec3 push; // velocity gained, in the camera's frame
};
class AirborneTest : public BallControllerTest, public testing::WithParamInterface<AirCase> {};

TEST_P(AirborneTest, InTheAirADragPushesAlongItselfAndDoesNotSpin) {
    const AirCase& c = GetParam();
    startUp(c.touch);
    cameraRoot->setEulerAngles({0, 90, 0}); // the drag is read in the camera's frame
    ball->isGround = false;
    if (c.touch) putFingerDown();
    drag(c.touch, c.px);
    rest();
    const Vec3 expected = cameraRoot->transformDirection(c.push);
    EXPECT_NEAR(math::distance(body->velocity(), expected), 0, 0.01f * math::magnitude(expected));
    EXPECT_EQ(body->angularVelocity(), Vec3(0.0f));
}

// forceScale 3000 on 100 kg over one step is 0.6 m/s per unit: up to three
// units of drag length with the mouse, the ramp's fifth on a phone.
INSTANTIATE_TEST_SUITE_P(Drags, AirborneTest,
                         testing::Values(AirCase{"MouseShort", false, {10, 0}, {0.6f, 0, 0}},
                                         AirCase{"MouseLongStopsAtThree", false, {0, 100}, {0, 0, 1.8f}},
                                         AirCase{"MouseDiagonal", false, {30, 40}, {1.08f, 0, 1.44f}},
                                         AirCase{"TouchIgnoresLength", true, {0, 100}, {0, 0, 0.12f}}),
                         [](const testing::TestParamInfo<AirCase>& info) { return std::string(info.param.name); });

struct RollCase {
    const char* name;
    float speed;
    float mostPerStep;
};
class VisualRollTest : public BallControllerTest, public testing::WithParamInterface<RollCase> {};

TEST_P(VisualRollTest, VisualBallRollsWithSpeedUpToTwentyOneDegreesAStep) {
    startUp();
    body->setVelocity({0, 0, GetParam().speed});
    body->setAngularVelocity({1, 0, 0});
    float last = ball->xRot;
    for (int i = 0; i < 40; ++i) {
        const float speed = math::magnitude(body->velocity());
        step();
        float advance = ball->xRot - last;
        if (advance < 0) advance += 360;
        EXPECT_NEAR(advance, std::min(speed, 7.0f) * ball->rotSpeed, 1e-3f);
        EXPECT_LE(advance, GetParam().mostPerStep + 1e-3f);
        EXPECT_GE(ball->xRot, 0);
        EXPECT_LE(ball->xRot, 360);
        last = ball->xRot;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, VisualRollTest, testing::Values(RollCase{"Fast", 20, 21}, RollCase{"Slow", 2, 6}),
                         [](const testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

TEST_F(BallControllerTest, SlideSoundStartsOncePerStreakAndStopsSlowOrOffTheSurface) {
    box("Track", "Collision_path", {0, -0.5f, 100}, {20, 1, 400}, false);
    startUp(false, {0, kBallRadius, 0});
    body->setUseGravity(true);
    body->setVelocity({0, 0, 12});
    steps(30);
    EXPECT_TRUE(ball->isPlayGround);
    EXPECT_EQ(countOf("slidePath"), 1);
    const float hs = std::abs(body->velocity().x) + std::abs(body->velocity().z);
    ASSERT_GE(hs, 5);
    auto& device = dynamic_cast<engine::RecordingAudioDevice&>(engine.subsystem<engine::Audio>().device());
    const engine::RecordedChannel* slide = nullptr;
    for (const auto& channel : device.channels())
        if (channel.clip == "slidePath" && channel.playing) slide = &channel;
    ASSERT_NE(slide, nullptr);
    EXPECT_NEAR(slide->volume, std::min((hs - 5) / 10, 1.0f), 0.05f);

    body->setVelocity({0, 0, 2});
    body->setAngularVelocity(Vec3(0.0f));
    steps(3);
    EXPECT_FALSE(ball->isPlayGround);
    EXPECT_EQ(ball->audioGroundIndex, AudionSoundMgr::kNoSound);

    body->setVelocity({0, 0, 12});
    steps(3);
    EXPECT_EQ(countOf("slidePath"), 2); // a new streak

    body->setPosition(body->position() + Vec3(0, 5, 0));
    steps(2);
    EXPECT_FALSE(ball->isGround);
    EXPECT_FALSE(ball->isPlayGround);
    EXPECT_EQ(countOf("slidePath"), 2);
}

struct HeldControlCase {
    const char* name;
    std::function<void(engine::Input&)> hold;
};
class HeldControlTest : public BallControllerTest, public testing::WithParamInterface<HeldControlCase> {};

// Keys and sticks reach the ball only through the pointer axes and the
// primary button, as a drag does.
TEST_P(HeldControlTest, RollsTheBallAwayFromTheCameraOnAFlatTrack) {
    box("Track", "Collision_path", {0, -0.5f, 100}, {20, 1, 400}, false);
    startUp(false, {0, kBallRadius, 0});
    body->setUseGravity(true);
    steps(50, GetParam().hold); // held for a second
    const Vec3 at = body->position();
    EXPECT_GT(at.z, 1.0f);
    EXPECT_LT(std::abs(at.x), 0.05f * at.z);
    EXPECT_GT(body->velocity().z, 2.0f);
    EXPECT_NEAR(at.y, kBallRadius, 0.05f); // rolled, not thrown
}

INSTANTIATE_TEST_SUITE_P(
    Controls, HeldControlTest,
    testing::Values(HeldControlCase{"UpArrow", [](engine::Input& in) { in.setKey(engine::key::Up, true); }},
                    HeldControlCase{"LeftStickPushedAway",
                                    [](engine::Input& in) { in.setPadAxis(0, engine::PadAxis::LeftY, -1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallControllerTest, SprintZonesWorkOutsideARunButTheGoalDoesNot) {
    struct Heard {
        int wins = 0;
        void on(const std::string&, const EventData&) { ++wins; }
    } heard;
    EventMgr::Instance().AddListener(EventName::gameWin, event_handler(&heard, &Heard::on));
    startUp();
    Common::Instance().isGame = false;
    cameraRoot->setEulerAngles({0, 30, 0});
    box("In", "Sprint", {0, 0, 10}, {4, 4, 2}, true);
    box("Spin", "Rotate", {0, 0, 20}, {4, 4, 2}, true);
    box("Out", "Ball_Stop", {0, 0, 30}, {4, 4, 2}, true);
    box("GateFloor", "Untagged", {0, 0, 40}, {4, 1, 4}, false);

    body->setPosition({0, 0, 10});
    steps(2);
    EXPECT_FALSE(ball->SprintBool);
    EXPECT_FALSE(body->useGravity());
    EXPECT_NEAR(ball->vector3.y, 30, 1e-3f);

    body->setPosition({0, 0, 20});
    steps(2);
    EXPECT_FALSE(ball->SpinBool);

    cameraRoot->setEulerAngles({0, 30, -40}); // rolled, as inside a spiral
    body->setPosition({0, 0, 30});
    steps(2); // enters, then takes the exit push along the camera
    EXPECT_TRUE(ball->SprintBool);
    EXPECT_TRUE(ball->SpinBool);
    EXPECT_TRUE(body->useGravity());
    const Vec3 push(body->velocity().x, 0, body->velocity().z);
    EXPECT_NEAR(math::magnitude(push), BallTuning::sprintExitPush * kStep / body->mass(),
                0.02f * math::magnitude(push));
    EXPECT_LT(math::angle(push, math::euler(0, 30, 0) * math::kForward), 1);
    steps(25);
    EXPECT_LT(math::angle(cameraRoot->rotation(), math::euler(0, 30, 0)), 0.1f);

    body->setVelocity(Vec3(0.0f));
    body->setPosition({0, 1, 40});
    steps(3);
    EXPECT_EQ(heard.wins, 0);
    EventMgr::Instance().RemoveListener(EventName::gameWin, event_handler(&heard, &Heard::on));
}

TEST_F(BallControllerTest, SprintIsABoostNotALaunch) {
    // A straight pipe with its sprint zone, as the levels lay them out.
    box("Pipe", "Collision_pipe", {0, -0.5f, 150}, {6, 1, 400}, false);
    startUp(false, {0, kBallRadius, 0});
    box("In", "Sprint", {0, 1.5f, 10}, {4, 4, 2}, true);
    box("Out", "Ball_Stop", {0, 1.5f, 110}, {4, 4, 2}, true);
    body->setUseGravity(true);
    body->setVelocity({0, 0, 10});
    steps(10);
    const float entry = math::magnitude(body->velocity());

    float fastest = 0;
    int sprintSteps = 0, spun = 0;
    engine::Transform* skin = visual->child(0);
    for (int i = 0; i < 600 && body->position().z < 112; ++i) {
        const engine::Quat skinBefore = skin->localRotation();
        const bool sprinting = !ball->SprintBool;
        step();
        if (sprinting) {
            ++sprintSteps;
            spun += math::angle(skinBefore, skin->localRotation()) > 99;
        }
        if (!ball->SprintBool) {
            EXPECT_FALSE(body->useGravity());
        }
        fastest = std::max(fastest, math::magnitude(body->velocity()));
    }
    ASSERT_GT(sprintSteps, 0);
    EXPECT_TRUE(ball->SprintBool);
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(spun, sprintSteps); // the skin spins 100 degrees a step inside
    steps(5);
    const float exit = math::magnitude(body->velocity());
    EXPECT_GT(exit, entry + 5);
    EXPECT_LT(fastest, 32.0f);
    EXPECT_LT(exit, 32.0f);
}

TEST_F(BallControllerTest, InsideASpiralTheCameraRollsThreeDegreesAStepAndStopsTurning) {
    startUp();
    box("In", "Sprint", {0, 0, 0}, {4, 4, 2}, true);
    box("Spin", "Rotate", {0, 0, 0}, {4, 4, 2}, true);
    body->setVelocity({3, 0, 3}); // 45 degrees off the camera
    step();
    ASSERT_FALSE(ball->SprintBool);
    ASSERT_FALSE(ball->SpinBool);
    for (int i = 0; i < 10; ++i) {
        const engine::Quat before = cameraRoot->rotation();
        const Vec3 forward = cameraRoot->forward();
        step();
        EXPECT_NEAR(math::angle(before, cameraRoot->rotation()), 3, 1e-2f);
        EXPECT_NEAR(math::distance(cameraRoot->forward(), forward), 0, 1e-4f);
    }
}

TEST_F(BallControllerTest, DeadZoneInTheMiddleOfASprintRestoresNormalControl) {
    struct Heard {
        int deaths = 0;
        void on(const std::string&, const EventData&) { ++deaths; }
    } heard;
    EventMgr::Instance().AddListener(EventName::ballDie, event_handler(&heard, &Heard::on));
    startUp();
    box("In", "Sprint", {0, 0, 0}, {4, 4, 2}, true);
    box("Spin", "Rotate", {0, 0, 0}, {4, 4, 2}, true);
    step();
    ASSERT_FALSE(ball->SprintBool);
    box("DeadCollider", "Untagged", {0, -3, 0}, {40, 1, 40}, false);
    view->setFieldOfView(70);
    for (int i = 0; i < 60 && heard.deaths == 0; ++i) step();
    EXPECT_EQ(heard.deaths, 1);
    EXPECT_TRUE(ball->SprintBool);
    EXPECT_TRUE(ball->SpinBool);
    EXPECT_TRUE(body->useGravity());
    EXPECT_GE(view->fieldOfView(), 99.9f);
    EXPECT_EQ(countOf("respawnBall"), 1);
    EventMgr::Instance().RemoveListener(EventName::ballDie, event_handler(&heard, &Heard::on));
}

TEST_F(BallControllerTest, TheLevelControllersBallFindsItsCamera) {
    GameObject* root = engine::instantiate(LoadMgr::Instance().game_Template->SkyGameScene);
    root->addComponent<GameRootCtrl>();
    frame();
    auto* controller = root->transform().find("PlayerRoot/Ball_Rg")->gameObject().getComponent<BallController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->camera, root->transform().find("CameraRoot/Camera3D"));
}

// A walled straight running along +z, 6 m wide, closed by a wall across it
// at z = 30, on the shipped ball's rig. The camera rig starts facing the
// track's forward.
class WalledTrackTest : public BallControllerTest {
protected:
    void buildTrack(float wallHeight) {
        box("Floor", "Collision_path", {0, -0.5f, 0}, {6, 1, 80}, false);
        for (float side : {-1.0f, 1.0f})
            box("SideWall", "Collision_wall", {side * 3.25f, wallHeight / 2, 0}, {0.5f, wallHeight, 80}, false);
        box("EndWall", "Collision_wall", {0, wallHeight / 2, 30.25f}, {6, wallHeight, 0.5f}, false);
    }
    void startOnTrack(Vec3 at, Vec3 velocity) {
        startUp(false, at);
        body->setUseGravity(true);
        body->setVelocity(velocity);
        cameraRoot->setPosition(at);
    }
    // The camera rig's heading off the track's forward, degrees.
    float headingOff() const {
        Vec3 f = cameraRoot->forward();
        return std::abs(glm::degrees(std::atan2(f.x, f.z)));
    }
    // Nothing but the ball between the camera and the ball's centre: the
    // ray starts just outside the ball, toward the camera.
    bool cameraSeesTheBall() const {
        const Vec3 centre = body->position();
        const Vec3 boom = ball->camera->position() - centre;
        const float length = math::magnitude(boom);
        const Vec3 out = boom / length;
        return !engine::PhysicsWorld::current().raycast(centre + out * (kBallRadius + 0.01f), out,
                                                        length - kBallRadius - 0.01f);
    }
};

struct BounceCase {
    const char* name;
    Vec3 start;
    Vec3 velocity;
    float pullFrom; // seconds until the player drags toward themselves and holds it, or never
};
void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }
class FollowAfterBounceTest : public WalledTrackTest, public testing::WithParamInterface<BounceCase> {};

constexpr float kNever = 99;

// Steering is in the camera's frame: a view swung round when the ball comes
// back would make "forward" roll it further back toward the start.
TEST_P(FollowAfterBounceTest, TheViewKeepsFacingDownTheTrackAsTheBallComesBack) {
    const BounceCase& c = GetParam();
    buildTrack(1.1f);
    startOnTrack(c.start, c.velocity);
    float worst = 0, slowestZ = c.velocity.z;
    for (int i = 0; i < 175; ++i) { // three and a half seconds
        if (i * kStep >= c.pullFrom)
            drag(false, {0, -6});
        else
            rest();
        worst = std::max(worst, headingOff());
        slowestZ = std::min(slowestZ, body->velocity().z);
    }
    EXPECT_LT(slowestZ, -2.0f) << "the ball never rolled back toward the camera";
    EXPECT_LT(worst, 45.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Bounces, FollowAfterBounceTest,
    testing::Values(BounceCase{"KnockedBackTowardTheCamera", {0, kBallRadius, 20}, {1.5f, 0, -10}, kNever},
                    // Walls give no bounce: the ball stops at the wall (at 1.35 s)
                    // or slides along it into the corner (at 2.2 s).
                    BounceCase{"StoppedByTheEndWallThenPulledBack", {0, kBallRadius, 18}, {0, 0, 14}, 1.5f},
                    BounceCase{"SlidIntoTheCornerThenPulledBack", {-2, kBallRadius, 18}, {4, 0, 13}, 2.3f},
                    BounceCase{"PulledBackWhileRollingForward", {0, kBallRadius, 0}, {0, 0, 8}, 0}),
    [](const testing::TestParamInfo<BounceCase>& info) { return std::string(info.param.name); });

TEST_F(WalledTrackTest, ARollAcrossTheTrackIsStillFollowed) {
    buildTrack(1.1f);
    startOnTrack({-2, kBallRadius, 0}, {8, 0, 0}); // straight across, 90 degrees off the view
    steps(20);
    EXPECT_GT(headingOff(), 30.0f);
}

struct SightCase {
    const char* name;
    float rigYaw;   // the rig swung off the track's forward, degrees
    Vec3 start;     // the ball
    Vec3 velocity;
    bool bank;      // a bank of earth rising behind the ball
};
void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }
class CameraSightTest : public WalledTrackTest, public testing::WithParamInterface<SightCase> {};

// Walls taller than the camera stands, so a view over them is impossible.
TEST_P(CameraSightTest, NoWallOrFloorComesBetweenTheCameraAndTheBall) {
    const SightCase& c = GetParam();
    buildTrack(4.0f);
    if (c.bank) box("Bank", "Collision_path", {0, 1.5f, c.start.z - 4.5f}, {6, 3, 5}, false);
    startOnTrack(c.start, c.velocity);
    cameraRoot->setEulerAngles({0, c.rigYaw, 0});
    int hidden = 0;
    for (int i = 0; i < 50; ++i) {
        rest();
        hidden += !cameraSeesTheBall();
    }
    EXPECT_EQ(hidden, 0);
    // Pulled in, not lost: the camera stays above and behind the ball.
    EXPECT_GT(ball->camera->position().y, body->position().y);
    EXPECT_GT(math::distance(ball->camera->position(), body->position()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraSightTest,
    testing::Values(SightCase{"SwungAcrossTheLeftWall", 90, {-2.3f, kBallRadius, 10}, {0, 0, 0}, false},
                    SightCase{"SwungRoundOverTheEndWall", 180, {0, kBallRadius, 29}, {0, 0, 0}, false},
                    SightCase{"RollingAlongAWallWithTheViewSwung", -70, {2.3f, kBallRadius, 0}, {0, 0, 8}, false},
                    SightCase{"ABankRisingBehind", 0, {0, kBallRadius, 10}, {0, 0, 0}, true}),
    [](const testing::TestParamInfo<SightCase>& info) { return std::string(info.param.name); });

TEST_F(WalledTrackTest, WithTheWallGoneTheCameraSettlesBackOnItsRestingOffset) {
    buildTrack(4.0f);
    startOnTrack({-2.3f, kBallRadius, 10}, Vec3(0.0f));
    cameraRoot->setEulerAngles({0, 90, 0});
    steps(10);
    ASSERT_LT(math::magnitude(ball->camera->localPosition()), 2.0f);
    for (engine::GameObject* wall : engine.scene().findGameObjectsWithTag("Collision_wall")) engine::destroy(wall);
    steps(50);
    EXPECT_TRUE(math::approximately(ball->camera->localPosition(), GameRootCtrl::cameraStartPos, 0.01f));
}

} // namespace
