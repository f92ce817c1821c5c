/*
 * Runs a small scene per test and checks the numbers a rigid body shows afterwards against
 * hand-worked physics. A test builds its own Engine, adds balls or boxes, sets velocities, forces
 * or limits through Rigidbody, lets fixed steps run, then reads back pose and velocity from the
 * body or its transform. No state passes between tests, because the gravity, the bodies and the
 * clock belong to the local Engine. Order within a test matters: a force has to be added before
 * the step that is meant to use it, and the checks that follow a call directly, with no step
 * between, pin down what takes effect at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// The box is 1 thick and centred at y = -0.5, which puts its top face at y = 0. A ball at rest on
// it therefore has its centre at a height equal to its radius, which many expected values below
// rely on.
GameObject* makeFloor(Engine& engine) { return makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

void noGravity(Engine& engine) { engine.subsystem<PhysicsWorld>().setGravity(Vec3(0)); }

// ---- continuous detection -------------------------------------------------

struct FastShot {
    CollisionDetectionMode mode;
    // The expected outcome for this mode: true when the board must hold the ball, false when the
    // ball must end up beyond it.
    bool stopped;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the parameter in
// failure messages; without it the struct would be printed as raw bytes.
void PrintTo(const FastShot& c, std::ostream* os) { *os << "mode " << static_cast<int>(c.mode); }

class FastBallAgainstThinBox : public testing::TestWithParam<FastShot> {};

TEST_P(FastBallAgainstThinBox, ContinuousDetectionStopsItAndDiscreteDoesNot) {
    Engine engine;
    noGravity(engine);
    // The board spans z = 9.95 to 10.05. With 0.02 s steps a ball at 100 m/s covers 2 m per step,
    // twenty times that thickness, so testing overlap just at step ends is not enough to stop it
    // reliably.
    makeBox(engine, "Board", Vec3(0, 0, 10), Vec3(4, 4, 0.1f));
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.2f);
    auto* body = ball->getComponent<Rigidbody>();
    body->setCollisionDetection(GetParam().mode);
    body->setVelocity(Vec3(0, 0, 100));

    // Long enough for 50 m of free travel, so a ball still short of z = 10 was held back and did
    // not merely run out of time.
    runSeconds(engine, 0.5f);

    if (GetParam().stopped) {
        EXPECT_LT(ball->transform().position().z, 10.0f);
        // Position alone could be a snapshot of a ball still pushing forwards; the low speed shows
        // that the impact took its motion. Bouncing back, a negative z velocity, passes too.
        EXPECT_LT(body->velocity().z, 1.0f);
    } else {
        EXPECT_GT(ball->transform().position().z, 10.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FastBallAgainstThinBox,
                         testing::Values(FastShot{CollisionDetectionMode::Continuous, true},
                                         FastShot{CollisionDetectionMode::Discrete, false}));

// ---- kinematic switching ----------------------------------------------------

TEST(Rigidbody, KinematicOnThenOffKeepsThePoseAndAZeroedVelocity) {
    Engine engine;
    makeFloor(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, 0), 0.5f);
    auto* body = ball->getComponent<Rigidbody>();
    body->setVelocity(Vec3(3, 0, 4));
    // At radius 0.5 this spin moves the surface at 3 m/s, which matches rolling along +X. It gives
    // the body a real spin that the respawn below has to get rid of.
    body->setAngularVelocity(Vec3(0, 0, -6));
    runSeconds(engine, 0.5f);

    // The respawn: stop, freeze, put it back, release.
    body->setVelocity(Vec3(0));
    // Linear velocity was set to zero just before, but the spin was not, so the zero angular
    // velocity expected later must come out of the switch to kinematic and back.
    body->setIsKinematic(true);
    const Vec3 start(2, 3, -1);
    const Quat facing = math::euler(0, 90, 0);
    // The pose is written through the transform, not the body. The body's own position is compared
    // with it further down before any step has run, so the two must already agree by then.
    ball->transform().setPositionAndRotation(start, facing);
    body->setIsKinematic(false);

    // Compared exactly, and before a step: neither the old roll nor the jump to the new place may
    // leave even a small velocity behind.
    EXPECT_EQ(body->velocity(), Vec3(0));
    EXPECT_EQ(body->angularVelocity(), Vec3(0));
    EXPECT_TRUE(math::approximately(body->position(), start));
    runSteps(engine, 1);
    // One step of free fall from rest at the new place, no drift, no spin.
    EXPECT_NEAR(body->velocity().y, -9.81f * kStep, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-6f);
    EXPECT_NEAR(ball->transform().position().x, start.x, 1e-5f);
    EXPECT_NEAR(ball->transform().position().z, start.z, 1e-5f);
    EXPECT_LT(math::angle(ball->transform().rotation(), facing), 0.01f);
}

// Moving a kinematic body by its transform gives it a velocity, here 0.1 m per 1/60 s frame, or
// about 6 m/s. That velocity must vanish on release, and so must the 20 m/s along Z that the body
// had before it became kinematic.
TEST(Rigidbody, AKinematicBallTweenedByItsTransformIsReleasedWhereTheTweenLeftIt) {
    Engine engine;
    noGravity(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.5f);
    auto* body = ball->getComponent<Rigidbody>();
    body->setVelocity(Vec3(0, 0, 20));
    body->setIsKinematic(true);
    for (int frame = 1; frame <= 30; ++frame) {
        ball->transform().setPosition(Vec3(0.1f * float(frame), 0, 0));
        engine.runFrame(1.0f / 60);
    }
    // The bound sits well under 6 because frames of 1/60 s and steps of 0.02 s do not line up, so
    // the speed seen by a given step can differ from the average.
    EXPECT_GT(body->velocity().x, 4.0f); // the kinematic motion of 0.1 per frame
    body->setIsKinematic(false);
    // Three steps make any remaining speed visible: 6 m/s over 0.06 s would shift the ball by 0.36
    // m, far more than the 1e-5 allowed around the tween's last point, 0.1 * 30 = 3.
    runSteps(engine, 3);
    EXPECT_TRUE(math::approximately(ball->transform().position(), Vec3(3, 0, 0), 1e-5f));
    EXPECT_EQ(body->velocity(), Vec3(0));
}

// ---- shape changes --------------------------------------------------------

TEST(Rigidbody, ShrinkingTheBallLowersItsRestingHeightByTheRadiusChange) {
    Engine engine;
    makeFloor(engine);
    // Starts 1 cm above its resting height, so it has to fall and settle instead of being placed
    // there.
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.36f, 0), 0.35f, 300);
    runSeconds(engine, 1);
    const float bigRest = ball->transform().position().y;
    EXPECT_NEAR(bigRest, 0.35f, 0.005f);

    // The centre stays at 0.35 while the radius drops to 0.25, which leaves a gap of 0.1 under the
    // ball. A body that has come to rest must notice the new shape and fall again, not hang in the
    // air.
    ball->getComponent<SphereCollider>()->setRadius(0.25f);
    runSeconds(engine, 1);
    const float smallRest = ball->transform().position().y;
    // Taking the difference of two measured heights cancels any small offset that both resting
    // positions share.
    EXPECT_NEAR(bigRest - smallRest, 0.1f, 0.005f);

    // Scaling the object scales the sphere as well.
    ball->transform().setLocalScale(Vec3(2));
    runSeconds(engine, 1);
    // Radius 0.25 times scale 2 is 0.5. The scaled sphere starts out sunk into the floor, since
    // its centre was at about 0.25, so the contact has to push it up.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.005f);
}

// ---- spin -----------------------------------------------------------------

struct SpinLimit {
    // When false the setter is not called, and limit then holds the default that the body is
    // expected to have.
    bool setLimit;
    float limit;
};

void PrintTo(const SpinLimit& c, std::ostream* os) { *os << (c.setLimit ? "limit " : "default ") << c.limit; }

class MaximumAngularVelocity : public testing::TestWithParam<SpinLimit> {};

// Applies the same world-space torque in every fixed step, since a torque lasts for one step. It
// looks up the Rigidbody on its own object, so it must be added to an object that has one. The
// clamp test and the steering test both use it.
struct Spinner : Component {
    Vec3 torque;
    explicit Spinner(Vec3 t) : torque(t) {}
    void fixedUpdate() override { getComponent<Rigidbody>()->addTorque(torque); }
};

TEST_P(MaximumAngularVelocity, ClampsASpunUpBall) {
    Engine engine;
    noGravity(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.5f);
    auto* body = ball->getComponent<Rigidbody>();
    if (GetParam().setLimit) body->setMaxAngularVelocity(GetParam().limit);
    ball->addComponent<Spinner>(Vec3(30, 40, 0));

    // Tracking the peak as well as the final value catches a speed that overshoots the limit in
    // some step and is pulled back later.
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        // A frame as long as one fixed step lets the loop sample the spin step by step instead of
        // after several steps at once.
        engine.runFrame(kStep);
        highest = std::max(highest, math::magnitude(body->angularVelocity()));
    }
    // The tolerance is a thousandth of the limit, so 0.05 at 50 and 0.002 at 2.
    EXPECT_NEAR(highest, GetParam().limit, 1e-3f * GetParam().limit);
    EXPECT_NEAR(math::magnitude(body->angularVelocity()), GetParam().limit, 1e-3f * GetParam().limit);
}

// Covers the untouched default of 7, then one limit above it and one below it.
INSTANTIATE_TEST_SUITE_P(Limits, MaximumAngularVelocity,
                         testing::Values(SpinLimit{false, 7}, SpinLimit{true, 50}, SpinLimit{true, 2}));

// Torque about a camera axis, and where the ball goes relative to the camera.
struct Steer {
    float cameraYaw;
    Vec3 torqueAxisInCamera; // in the camera's local frame
    Vec3 travelInCamera;     // expected direction, in the camera's local frame
};

void PrintTo(const Steer& c, std::ostream* os) { *os << "camera yaw " << c.cameraYaw; }

class TorqueSteering : public testing::TestWithParam<Steer> {};

// The torque axis and the expected travel are both given in the camera's frame and turned into
// world space by its rotation, so the same local pair must hold for any heading. Friction with the
// floor turns the spin into travel.
TEST_P(TorqueSteering, RollsTheBallTheWayTheLeftHandedRuleSays) {
    const Steer s = GetParam();
    Engine engine;
    makeFloor(engine);
    GameObject* camera = engine.scene().createGameObject("Camera");
    camera->transform().setRotation(math::euler(0, s.cameraYaw, 0));
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, 0), 0.5f);
    // The default limit of 7 rad/s would hold a rolling ball of radius 0.5 to 3.5 m/s; raising it
    // keeps the clamp from shaping the result.
    ball->getComponent<Rigidbody>()->setMaxAngularVelocity(50);
    // The axis is converted to world space once, here. Spinner keeps the resulting vector, so
    // turning the camera later would not steer the ball.
    ball->addComponent<Spinner>(camera->transform().transformDirection(s.torqueAxisInCamera) * 2.0f);

    runSeconds(engine, 1);

    const Vec3 moved = ball->transform().position() - Vec3(0, 0.5f, 0);
    const Vec3 expected = camera->transform().transformDirection(s.travelInCamera);
    EXPECT_GT(glm::dot(moved, expected), 0.5f);
    // Removing the part of the motion that lies along the expected direction leaves the sideways
    // and vertical drift, which must stay under 2 cm.
    EXPECT_LT(math::magnitude(moved - glm::dot(moved, expected) * expected), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, TorqueSteering,
    testing::Values(Steer{0, math::kRight, math::kForward},   // camera looks along +Z: away is +Z
                    Steer{90, math::kRight, math::kForward},  // looking along +X: away is +X
                    Steer{200, math::kRight, math::kForward}, // any heading
                    Steer{0, math::kBack, math::kRight},      // about the negated forward: to the right
                    Steer{0, math::kLeft, math::kBack}));     // about the left: towards the camera

// ---- forces ---------------------------------------------------------------

struct Push {
    ForceMode mode;
    float mass;
    float speedAfterOneStep; // for a push of 4 along X
};

void PrintTo(const Push& c, std::ostream* os) { *os << "mode " << static_cast<int>(c.mode) << ", mass " << c.mass; }

class ForceModes : public testing::TestWithParam<Push> {};

TEST_P(ForceModes, ChangeTheVelocityByTheirRule) {
    const Push p = GetParam();
    Engine engine;
    noGravity(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.5f, p.mass);
    auto* body = ball->getComponent<Rigidbody>();
    body->setAngularDrag(0);
    body->addForce(Vec3(4, 0, 0), p.mode);
    runSteps(engine, 1);
    // The tolerance is absolute for speeds up to 1 and relative above that; a purely relative one
    // would be needlessly tight for the 0.04 m/s case.
    EXPECT_NEAR(body->velocity().x, p.speedAfterOneStep, 1e-4f * std::max(1.0f, p.speedAfterOneStep));
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);
    // Forces act for one step only.
    runSteps(engine, 1);
    EXPECT_NEAR(body->velocity().x, p.speedAfterOneStep, 1e-4f * std::max(1.0f, p.speedAfterOneStep));
}

// For a push of 4 on mass 2 with 0.02 s steps: Force gives 4 / 2 * 0.02 = 0.04, Acceleration 4 *
// 0.02 = 0.08, Impulse 4 / 2 = 2 and VelocityChange 4. The last two rows repeat VelocityChange
// with very different masses, which must not matter.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    testing::Values(Push{ForceMode::Force, 2, 4.0f / 2 * kStep}, Push{ForceMode::Acceleration, 2, 4 * kStep},
                    Push{ForceMode::Impulse, 2, 4.0f / 2}, Push{ForceMode::VelocityChange, 2, 4},
                    Push{ForceMode::VelocityChange, 0.1f, 4}, Push{ForceMode::VelocityChange, 380, 4}));

class AccelerationTorque : public testing::TestWithParam<float> {};

// Ball A gets 5 * 0.02 = 0.1 rad/s at either radius, as an acceleration ignores inertia. Ball B
// gets 1 / inertia: at radius 0.25 the inertia is 0.4 * 3 * 0.0625 = 0.075, giving 13.3 rad/s, and
// at radius 1 it is 1.2, giving 0.83.
TEST_P(AccelerationTorque, SpinsUpAnyBallAlikeAndImpulsesDependOnInertia) {
    Engine engine;
    noGravity(engine);
    const float radius = GetParam();
    GameObject* a = makeBall(engine, "A", Vec3(0), radius, 3);
    // Placed 10 m away so that the two balls cannot touch and disturb each other's spin.
    GameObject* b = makeBall(engine, "B", Vec3(10, 0, 0), radius, 3);
    for (GameObject* go : {a, b}) {
        go->getComponent<Rigidbody>()->setAngularDrag(0);
        // Needed for the small radius: its 13.3 rad/s would be cut to 7 by the default limit.
        go->getComponent<Rigidbody>()->setMaxAngularVelocity(100);
    }
    a->getComponent<Rigidbody>()->addTorque(Vec3(0, 0, 5), ForceMode::Acceleration);
    b->getComponent<Rigidbody>()->addTorque(Vec3(0, 0, 1), ForceMode::Impulse);
    runSteps(engine, 1);
    EXPECT_NEAR(a->getComponent<Rigidbody>()->angularVelocity().z, 5 * kStep, 1e-4f);
    const float inertia = 0.4f * 3 * radius * radius; // solid sphere
    EXPECT_NEAR(b->getComponent<Rigidbody>()->angularVelocity().z, 1 / inertia, 1e-3f / inertia);
}

INSTANTIATE_TEST_SUITE_P(Radii, AccelerationTorque, testing::Values(0.25f, 1.0f));

class VelocityChangeMass : public testing::TestWithParam<float> {};

TEST_P(VelocityChangeMass, UpwardVelocityChangeIsTheSameForAnyMass) {
    Engine engine;
    makeFloor(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, 0), 0.5f, GetParam());
    auto* body = ball->getComponent<Rigidbody>();
    // Lets the ball settle on the floor first, so the launch starts from a resting contact.
    runSeconds(engine, 0.2f);
    body->addForce(Vec3(0, 10, 0), ForceMode::VelocityChange);
    // Read with no step in between, so a velocity change has to show in the body as soon as it is
    // added.
    EXPECT_NEAR(body->velocity().y, 10.0f, 1e-3f);
    runSeconds(engine, 0.5f);
    // Free flight: 10 - g t, whatever the mass.
    EXPECT_NEAR(body->velocity().y, 10.0f - 9.81f * 0.5f, 0.01f);
    // The formula gives 0.5 + 5 - 1.226 = 4.27 m. Integration in fixed steps does not land exactly
    // on this closed form, hence the wide tolerance.
    EXPECT_NEAR(ball->transform().position().y, 0.5f + 10 * 0.5f - 0.5f * 9.81f * 0.25f, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Masses, VelocityChangeMass, testing::Values(0.5f, 1.0f, 220.0f, 400.0f));

TEST(Rigidbody, RelativeForcesAndTorquesActInTheBodysOwnAxes) {
    Engine engine;
    noGravity(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.5f);
    ball->transform().setRotation(math::euler(0, 90, 0)); // its forward is world +X
    // Puts a step between turning the transform and pushing, so the body has the new rotation when
    // the relative vectors are converted to world space.
    runSteps(engine, 1);
    auto* body = ball->getComponent<Rigidbody>();
    body->addRelativeForce(Vec3(0, 0, 4), ForceMode::VelocityChange);
    body->addRelativeTorque(Vec3(2, 0, 0), ForceMode::VelocityChange); // about its right: world -Z
    EXPECT_TRUE(math::approximately(body->velocity(), Vec3(4, 0, 0), 1e-4f));
    EXPECT_TRUE(math::approximately(body->angularVelocity(), Vec3(0, 0, -2), 1e-4f));
}

// Each step divides the speed by 1 + drag * step, so after 50 steps 10 becomes 10 / 1.02^50 =
// 3.715. Continuous decay over the same second would give 10 / e = 3.679, which the tolerance
// rules out.
TEST(Rigidbody, DragSlowsByOnePlusDragTimesStepEachStep) {
    Engine engine;
    noGravity(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.5f);
    auto* body = ball->getComponent<Rigidbody>();
    body->setDrag(1);
    body->setVelocity(Vec3(10, 0, 0));
    runSteps(engine, 50);
    EXPECT_NEAR(body->velocity().x, 10 / std::pow(1 + kStep, 50.0f), 1e-3f);
}

TEST(Rigidbody, FrozenAxesDoNotMoveAndClearingTheConstraintsFreesThem) {
    Engine engine;
    noGravity(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.5f);
    auto* body = ball->getComponent<Rigidbody>();
    body->setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // The push is diagonal so that one call shows both effects: the X part is dropped, while the Z
    // part carries the ball 5 m in one second.
    body->addForce(Vec3(5, 0, 5), ForceMode::VelocityChange);
    body->addTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
    runSeconds(engine, 1);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(ball->transform().position().z, 5.0f, 0.05f);
    EXPECT_EQ(body->angularVelocity(), Vec3(0));

    body->setConstraints(RigidbodyConstraints::None);
    // Fresh pushes are given after the constraints are cleared; the test does not expect the ones
    // blocked earlier to come back. The checks are lower bounds, which leaves room for some loss
    // of spin and speed.
    body->addTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
    body->addForce(Vec3(5, 0, 0), ForceMode::VelocityChange);
    runSeconds(engine, 1);
    EXPECT_GT(body->angularVelocity().y, 2.5f);
    EXPECT_GT(ball->transform().position().x, 4.5f);
}

TEST(Rigidbody, GravityCanBeChangedWhileRunningAndSwitchedOffPerBody) {
    Engine engine;
    GameObject* a = makeBall(engine, "A", Vec3(0, 100, 0), 0.5f);
    GameObject* b = makeBall(engine, "B", Vec3(5, 100, 0), 0.5f);
    b->getComponent<Rigidbody>()->setUseGravity(false);
    // Gravity changes after both bodies exist and after B opted out. It must reach A, which gains
    // 19.62 * 0.5 = 9.81 m/s, without giving gravity back to B.
    engine.subsystem<PhysicsWorld>().setGravity(Vec3(0, -19.62f, 0));
    runSeconds(engine, 0.5f);
    EXPECT_NEAR(a->getComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(b->getComponent<Rigidbody>()->velocity(), Vec3(0));
}

TEST(Rigidbody, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    Engine engine;
    noGravity(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0), 0.5f);
    auto* body = ball->getComponent<Rigidbody>();
    body->setVelocity(Vec3(0, 0, 5));
    runSteps(engine, 5);
    ball->transform().setPosition(Vec3(10, 0, 0));
    runSteps(engine, 1);
    // After the jump, one step at 5 m/s adds 0.1 m along Z. If the jump were taken for motion, 10
    // m in 0.02 s would show up as 500 m/s along X.
    EXPECT_TRUE(math::approximately(ball->transform().position(), Vec3(10, 0, 5 * kStep), 1e-4f));
    EXPECT_TRUE(math::approximately(body->velocity(), Vec3(0, 0, 5), 1e-4f));
}

TEST(Rigidbody, MassChangesKeepTheMotionAndTheFall) {
    Engine engine;
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 100, 0), 0.35f, 400);
    auto* body = ball->getComponent<Rigidbody>();
    body->setVelocity(Vec3(2, 0, 0));
    body->setMass(220);
    EXPECT_EQ(body->mass(), 220.0f);
    // A change of mass keeps the velocity, not the momentum: 2 m/s at mass 400 is still 2 m/s at
    // 220.
    EXPECT_TRUE(math::approximately(body->velocity(), Vec3(2, 0, 0)));
    runSeconds(engine, 0.5f);
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f, 0.01f);
    // A mass of zero would make it immovable; it stays a tiny positive mass.
    body->setMass(0);
    EXPECT_GT(body->mass(), 0.0f);
}

// ---- mass properties --------------------------------------------------------

TEST(Rigidbody, CentreOfMassAndInertiaComeFromTheCollidersByVolume) {
    Engine engine;
    makeFloor(engine);
    GameObject* body = engine.scene().createGameObject("Dumbbell");
    body->transform().setPosition(Vec3(0, 3, 0));
    GameObject* small = engine.scene().createGameObject("Small", &body->transform());
    small->transform().setLocalPosition(Vec3(-1, 0, 0));
    small->addComponent<BoxCollider>(); // 1 x 1 x 1
    GameObject* large = engine.scene().createGameObject("Large", &body->transform());
    large->transform().setLocalPosition(Vec3(1, 0, 0));
    large->addComponent<BoxCollider>()->setSize(Vec3(1, 1, 3)); // three times the volume
    // Added after both children have their colliders, so the body must gather shapes from its
    // child objects; the parent has none itself.
    auto* rb = body->addComponent<Rigidbody>();
    rb->setMass(4);

    // Mass 4 is split by volume, 1 to the small box and 3 to the large one, so the centre lies at
    // (1 * -1 + 3 * 1) / 4 = 0.5.
    EXPECT_TRUE(math::approximately(rb->centerOfMass(), Vec3(0.5f, 0, 0), 1e-4f));
    // Box moments plus m d^2 for the offsets along X (1.5 and 0.5 from the centre of mass).
    Vec3 moments = rb->inertiaTensor();
    // Sorting makes the checks independent of which component of the tensor belongs to which axis.
    std::sort(&moments[0], &moments[0] + 3);
    // A box has m / 12 times the sum of its two squared sides across the axis: 1 / 12 * 2 = 1/6
    // for the small one and 3 / 12 * (1 + 9) = 2.5 for the large one. Offsets along X add nothing
    // about X, but 1 * 1.5^2 = 2.25 and 3 * 0.5^2 = 0.75 about the other two axes.
    EXPECT_NEAR(moments[0], 1.0f / 6 + 2.5f, 1e-3f);                 // about X
    EXPECT_NEAR(moments[1], 1.0f / 6 + 2.25f + 0.5f + 0.75f, 1e-3f); // about Z
    EXPECT_NEAR(moments[2], 1.0f / 6 + 2.25f + 2.5f + 0.75f, 1e-3f); // about Y

    runSeconds(engine, 2);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.01f);
    // Both boxes have their undersides at the same height, so the body should land flat. A wrongly
    // placed centre of mass could tip it.
    EXPECT_LT(math::angle(body->transform().rotation(), math::identity()), 0.5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.5f, 0.01f);
}

// ---- sleep ----------------------------------------------------------------

TEST(Rigidbody, ARestingBallSleepsAndAForceWakesIt) {
    struct Steering : Component {
        // Off at first, so that nothing acts on the ball while it is meant to fall asleep.
        bool on = false;
        void update() override {
            if (on) getComponent<Rigidbody>()->addTorque(Vec3(0.01f, 0, 0));
        }
    };
    Engine engine;
    makeFloor(engine);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, 0), 0.5f);
    auto* body = ball->getComponent<Rigidbody>();
    auto* steering = ball->addComponent<Steering>();
    runSeconds(engine, 4);
    EXPECT_TRUE(body->isSleeping());

    steering->on = true;
    runSeconds(engine, 4);
    EXPECT_FALSE(body->isSleeping());
    // Torque about +X rolls the ball towards +Z, as in the steering cases, so this shows real
    // movement and not just a cleared sleep flag.
    EXPECT_GT(ball->transform().position().z, 0.01f);
}

// ---- many contacts ---------------------------------------------------------

TEST(Rigidbody, MoreBallsOnTheFloorThanTheContactPoolsHoldAllStayUp) {
    // 35 x 35 balls a metre apart, each touching only the floor: 1,225 pairs
    // and contact manifolds, more than the world keeps ready-made.
    Engine engine;
    makeFloor(engine);
    std::vector<Rigidbody*> balls;
    // Centres run from -17 to 17, inside the floor's edges at 20 on each side, and the 0.2 radius
    // leaves 0.6 m between neighbours.
    for (int x = 0; x < 35; ++x)
        for (int z = 0; z < 35; ++z)
            balls.push_back(
                makeBall(engine, "Ball", Vec3(float(x) - 17, 0.21f, float(z) - 17), 0.2f)->getComponent<Rigidbody>());
    runSteps(engine, 15); // unheld, a ball would have fallen 0.4 m
    int fallen = 0;
    // The comparison adds 1 for a ball more than 2 cm away from its resting height of 0.2, whether
    // it sank or was thrown up. One count gives one failure message instead of hundreds.
    for (Rigidbody* b : balls) fallen += std::abs(b->transform().position().y - 0.2f) > 0.02f;
    EXPECT_EQ(fallen, 0);
}

} // namespace
