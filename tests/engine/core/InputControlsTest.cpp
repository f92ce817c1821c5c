/*
 * Drives an engine frame by frame with made-up keyboard, mouse and gamepad input, and checks the
 * pointer axes, buttons and keys that come out of it. The frame helper feeds the input and runs
 * one frame; axes then gives the measured push and fullPush the one to compare it with. The
 * parameterised suite holds a steering control for three frames, and the single tests cover
 * release, the stick's dead zone and a pad's buttons and removal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of a running engine, with the frame's input fed first.
void frame(Engine& engine, const std::function<void(Input&)>& feed = {}) {
    // The feed must come after beginFrame and before runFrame: the tests read edges such as
    // getMouseButtonDown for this very frame once it has run.
    engine.input().beginFrame();
    if (feed) feed(engine.input());
    engine.runFrame(kFrame);
}

Vec2 axes(const Input& input) { return {input.getAxis("Mouse X"), input.getAxis("Mouse Y")}; }

// A held control's push in axis units for one frame at full strength.
float fullPush(const Input& input) { return kSteerDragPixelsPerSecond * kFrame * input.pointerAxisScale(); }

struct SteerCase {
    const char* name;
    // Called anew in each frame of the test, so it sets the same held state again; that must not
    // count as a second press.
    std::function<void(Input&)> hold;
    Vec2 direction; // of the drag it makes, unit length
};
void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

class SteeringControlTest : public testing::TestWithParam<SteerCase> {};

TEST_P(SteeringControlTest, DragsThePointerAxesSteadilyWithThePrimaryButtonHeld) {
    Engine engine;
    const SteerCase& c = GetParam();
    for (int i = 0; i < 3; ++i) {
        frame(engine, c.hold);
        const Vec2 a = axes(engine.input());
        EXPECT_NEAR(a.x, c.direction.x * fullPush(engine.input()), 1e-5f) << "frame " << i;
        EXPECT_NEAR(a.y, c.direction.y * fullPush(engine.input()), 1e-5f) << "frame " << i;
        EXPECT_TRUE(engine.input().getMouseButton(0));
        EXPECT_EQ(engine.input().getMouseButtonDown(0), i == 0);
        // The UI's pointer is the mouse alone: a key never clicks a button.
        EXPECT_FALSE(engine.input().pointerButton(0));
    }
}

// About 0.707, so that W and D together give a push of length 1, the same as one key, and not
// 1.41.
const float kDiagonal = 1 / std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Controls, SteeringControlTest,
    testing::Values(
        SteerCase{"UpArrow", [](Input& in) { in.setKey(key::Up, true); }, {0, 1}},
        SteerCase{"S", [](Input& in) { in.setKey(key::S, true); }, {0, -1}},
        SteerCase{"AAndLeftArrowAtOnce",
                  [](Input& in) {
                      // Two keys for one direction: the expected x is -1, not -2, so they must not
                      // add up.
                      in.setKey(key::A, true);
                      in.setKey(key::Left, true);
                  },
                  {-1, 0}},
        SteerCase{"WAndDDiagonally",
                  [](Input& in) {
                      in.setKey(key::W, true);
                      in.setKey(key::D, true);
                  },
                  {kDiagonal, kDiagonal}},
        SteerCase{"StickPushedAway", [](Input& in) { in.setPadAxis(7, PadAxis::LeftY, -1); }, {0, 1}},
        SteerCase{"DpadRight", [](Input& in) { in.setPadButton(7, PadButton::DpadRight, true); }, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputControlsTest, ReleasingTheLastSteeringControlLetsTheButtonUp) {
    Engine engine;
    frame(engine, [](Input& in) { in.setKey(key::Up, true); });
    frame(engine, [](Input& in) { in.setKey(key::Up, false); });
    EXPECT_FALSE(engine.input().getMouseButton(0));
    EXPECT_TRUE(engine.input().getMouseButtonUp(0));
    EXPECT_EQ(axes(engine.input()), Vec2(0));
    // A mouse press while a key steers does not press the held button again,
    // and the button stays held until both let go.
    frame(engine, [](Input& in) { in.setKey(key::Up, true); });
    // Up is not fed again here and still counts as held from the frame before, so button 0 now has
    // two holders.
    frame(engine, [](Input& in) { in.setMouseButton(0, true); });
    EXPECT_FALSE(engine.input().getMouseButtonDown(0));
    frame(engine, [](Input& in) { in.setKey(key::Up, false); });
    EXPECT_TRUE(engine.input().getMouseButton(0));
    EXPECT_FALSE(engine.input().getMouseButtonUp(0));
}

TEST(InputControlsTest, AStickInsideItsDeadZoneRestsAndBeyondItGrowsToAFullPush) {
    Engine engine;
    frame(engine, [](Input& in) { in.setPadAxis(1, PadAxis::LeftX, kStickDeadZone * 0.9f); });
    EXPECT_EQ(axes(engine.input()), Vec2(0));
    EXPECT_FALSE(engine.input().getMouseButton(0));
    // Halfway between the zone's edge and the end of the stick's travel: with a zone of 0.2 this
    // is 0.6, and (0.6 - 0.2) / (1 - 0.2) gives the half push expected below.
    frame(engine, [](Input& in) { in.setPadAxis(1, PadAxis::LeftX, (1 + kStickDeadZone) / 2); });
    EXPECT_NEAR(axes(engine.input()).x, fullPush(engine.input()) / 2, 1e-5f);
}

TEST(InputControlsTest, PadButtonsStandForEscAndEnterAndAnUnpluggedPadLetsGo) {
    Engine engine;
    frame(engine, [](Input& in) {
        in.setPadButton(3, PadButton::Start, true);
        in.setPadButton(3, PadButton::A, true);
        // The full stick holds button 0, which gives removePad a button to let go of below.
        in.setPadAxis(3, PadAxis::LeftX, 1);
    });
    EXPECT_TRUE(engine.input().getKeyDown(key::Escape));
    EXPECT_TRUE(engine.input().getKeyDown(key::Return));
    frame(engine, [](Input& in) { in.removePad(3); });
    EXPECT_EQ(engine.input().padCount(), 0);
    EXPECT_TRUE(engine.input().getKeyUp(key::Escape));
    EXPECT_FALSE(engine.input().getKey(key::Return));
    EXPECT_EQ(axes(engine.input()), Vec2(0));
    EXPECT_TRUE(engine.input().getMouseButtonUp(0));
}

} // namespace
