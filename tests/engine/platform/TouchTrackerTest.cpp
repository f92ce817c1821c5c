/*
 * Feeds finger reports straight into TouchTracker and checks the touches it leaves in Input. Where
 * frames follow one another, Input::beginFrame comes first and the tracker's second, before any
 * report.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/platform/TouchTracker.h"

using namespace engine;

namespace {

TEST(TouchTrackerTest, FingerIdsAreTheLowestFreeAndNotReusedWhileEnding) {
    Input input;
    TouchTracker tracker;
    input.beginFrame();
    tracker.beginFrame(input);
    tracker.down(1000, Vec2(1, 1), input);
    tracker.down(2000, Vec2(2, 2), input);
    input.beginFrame();
    tracker.beginFrame(input);
    tracker.up(1000, Vec2(1, 1), input);
    // Finger 0 is still listed, ending, this frame: a new finger gets 2.
    tracker.down(3000, Vec2(3, 3), input);
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(2).fingerId, 2);
    input.beginFrame();
    tracker.beginFrame(input);
    // Finger 0 left the list when this frame began, so its id is free again, while 1 and 2 are
    // still down.
    tracker.down(4000, Vec2(4, 4), input);
    EXPECT_EQ(input.getTouch(input.touchCount() - 1).fingerId, 0);
}

TEST(TouchTrackerTest, ReportsForUnknownFingersAreIgnored) {
    Input input;
    TouchTracker tracker;
    input.beginFrame();
    tracker.move(9, Vec2(5, 5), input);
    tracker.up(9, Vec2(5, 5), input);
    EXPECT_EQ(input.touchCount(), 0);
}

} // namespace
