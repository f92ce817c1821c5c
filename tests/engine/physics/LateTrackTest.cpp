#include <gtest/gtest.h>

#include <ostream>

#include "engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

struct Order {
    const char* name;
    bool ballFirst;
};
void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class LateTrackTest : public testing::TestWithParam<Order> {};

// The level chain builds the next level's colliders while the ball exists:
// a ball must roll as far over a track made after it as over one made before.
TEST_P(LateTrackTest, ABallRollsTheWholeLengthOfALongBox) {
    Engine engine;
    auto makeTrack = [&] { makeBox(engine, "Track", Vec3(0, -0.5f, 100), Vec3(6, 1, 220)); };
    if (!GetParam().ballFirst) makeTrack();
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 0.5f, -5), 0.5f);
    if (GetParam().ballFirst) makeTrack();
    auto* body = ball->getComponent<Rigidbody>();
    body->setMaxAngularVelocity(100);
    body->setVelocity(Vec3(0, 0, 12));
    body->setAngularVelocity(Vec3(12 / 0.5f, 0, 0));
    runSeconds(engine, 10);
    EXPECT_GT(ball->transform().position().z, 100.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Orders, LateTrackTest,
                         testing::Values(Order{"trackFirst", false}, Order{"ballFirst", true}),
                         [](const testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

} // namespace
