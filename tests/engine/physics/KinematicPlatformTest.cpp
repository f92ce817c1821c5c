#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

enum class Drive { TransformPerStep, TransformPerFrame, MovePosition };

// Slides its object along +X at 1 m/s, starting after a delay.
struct Slider : Component {
    Drive drive;
    float delay;
    float travelled = 0;
    Slider(Drive d, float wait) : drive(d), delay(wait) {}

    void advance(float dt) {
        if (delay > 0) {
            delay -= dt;
            return;
        }
        travelled += dt;
        const Vec3 target(travelled, 0, 0);
        if (drive == Drive::MovePosition)
            getComponent<Rigidbody>()->movePosition(target);
        else
            transform().setPosition(target);
    }
    void fixedUpdate() override {
        if (drive != Drive::TransformPerFrame) advance(engine::time().deltaTime);
    }
    void update() override {
        if (drive == Drive::TransformPerFrame) advance(engine::time().deltaTime);
    }
};

struct Carry {
    Drive drive;
    float delay; // the platform rests this long first
    float frame;
    bool ballRolls;
};

void PrintTo(const Carry& c, std::ostream* os) {
    *os << "drive " << static_cast<int>(c.drive) << ", delay " << c.delay << ", frame " << c.frame;
}

class KinematicPlatform : public testing::TestWithParam<Carry> {};

// A platform that jumps to 1 m/s under a ball: a ball free to roll picks up
// 2/7 of the speed (it rolls back over the platform), one that cannot roll
// slides until friction has it at the platform's speed and is carried along. Either needs the platform's
// motion in the contact.
TEST_P(KinematicPlatform, CarriesABallRestingOnIt) {
    const Carry c = GetParam();
    Engine engine;
    GameObject* platform = makeBox(engine, "Platform", Vec3(0, -0.25f, 0), Vec3(6, 0.5f, 6));
    platform->transform().setPosition(Vec3(0));
    platform->getComponent<BoxCollider>()->setCenter(Vec3(0, -0.25f, 0));
    platform->addComponent<Rigidbody>()->setIsKinematic(true);
    platform->addComponent<Slider>(c.drive, c.delay);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, 0), 0.5f);
    if (!c.ballRolls) ball->getComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezeRotation);
    auto* ballLog = ball->addComponent<EventLog>();

    const float seconds = c.delay + 2.0f;
    for (float t = 0; t < seconds; t += c.frame) engine.runFrame(c.frame);

    const float platformX = platform->transform().position().x;
    EXPECT_NEAR(platformX, 2.0f, 0.05f);
    // Sliding until friction (0.6 g) has brought it up to speed costs v^2 / 2a.
    const float slip = 1.0f / (2 * 0.6f * 9.81f);
    EXPECT_NEAR(ball->transform().position().x, c.ballRolls ? platformX * 2 / 7 : platformX - slip, 0.03f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(ballLog->changes(), (std::vector<std::string>{"enter:Platform"}));
}

INSTANTIATE_TEST_SUITE_P(Drives, KinematicPlatform,
                         testing::Values(Carry{Drive::TransformPerStep, 0, kStep, false},
                                         Carry{Drive::TransformPerStep, 0, kStep, true},
                                         Carry{Drive::TransformPerFrame, 0, 1.0f / 50, false},
                                         Carry{Drive::MovePosition, 0, kStep, false},
                                         Carry{Drive::MovePosition, 0, kStep, true},
                                         Carry{Drive::MovePosition, 4, kStep, false}));

TEST(KinematicPlatform, KinematicMovesGiveTheBodyTheVelocityOfTheMotion) {
    Engine engine;
    GameObject* mover = makeBox(engine, "Mover", Vec3(0), Vec3(1));
    auto* body = mover->addComponent<Rigidbody>();
    body->setIsKinematic(true);
    body->movePosition(Vec3(0.1f, 0, 0));
    body->moveRotation(math::angleAxis(2, math::kUp));
    runSteps(engine, 1);
    EXPECT_TRUE(math::approximately(body->velocity(), Vec3(5, 0, 0), 1e-3f));
    EXPECT_NEAR(body->angularVelocity().y, 2 * math::kDegToRad / kStep, 1e-3f);
    EXPECT_TRUE(math::approximately(mover->transform().position(), Vec3(0.1f, 0, 0)));
    runSteps(engine, 1);
    EXPECT_TRUE(math::approximately(body->velocity(), Vec3(0), 1e-4f));
}

} // namespace
