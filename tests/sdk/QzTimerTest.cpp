/*
 * Steps QzTimer by running engine frames of a chosen length and counts how often the actions run.
 * Timers are made through static functions that return a tag; the tag later serves to look a timer
 * up or clear it. CallerLate takes a receiver and a method instead, and folds repeated requests
 * into one pending call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "sdk/QzTimer.h"

namespace {

class QzTimerTest : public testing::Test {
protected:
    // The default of 0.25 s is exact in binary, so sums reach whole seconds without rounding: 4
    // frames are exactly 1 s.
    void frames(int n, float seconds = 0.25f) {
        for (int i = 0; i < n; ++i) engine.runFrame(seconds);
    }
    engine::Engine engine;
};

struct Counter {
    int calls = 0;
    void hit() { ++calls; }
};

TEST_F(QzTimerTest, TagsStartAt1001AndAreNeverReused) {
    const int first = QzTimer::SetTimeout(1, [] {});
    const int second = QzTimer::SetInterval(
        1, [] {}, -1);
    EXPECT_EQ(first, 1001);
    EXPECT_EQ(second, 1002);
    QzTimer::ClearTimer(second);
    // Clearing 1002 does not free its number; the next timer gets 1003, so an old tag cannot hit a
    // newer timer.
    EXPECT_EQ(QzTimer::SetTimeout(1, [] {}), 1003);
}

TEST_F(QzTimerTest, TimeoutFiresOnceInTheFrameThatReachesItsDelayAndIsThenGone) {
    int calls = 0;
    const int tag = QzTimer::SetTimeout(3, [&] { ++calls; });
    frames(11); // 2.75 s
    EXPECT_EQ(calls, 0);
    ASSERT_NE(QzTimer::GetTimer(tag), nullptr);
    frames(1); // 3 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QzTimer::GetTimer(tag), nullptr);
    frames(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(QzTimerTest, IntervalRepeatsUntilClearedOrItsCountIsUsed) {
    int endless = 0, counted = 0;
    // A count of -1 means no limit, while the second timer's count of 2 ends it after two runs.
    const int tag = QzTimer::SetInterval(
        1, [&] { ++endless; }, -1);
    QzTimer::SetInterval(
        1, [&] { ++counted; }, 2);
    frames(20); // 5 s
    EXPECT_EQ(endless, 5);
    EXPECT_EQ(counted, 2);
    QzTimer::ClearTimer(tag);
    frames(8);
    EXPECT_EQ(endless, 5);
}

TEST_F(QzTimerTest, FiresAtMostOncePerFrameAndCarriesTheRestOver) {
    int calls = 0;
    QzTimer::SetInterval(
        0.1f, [&] { ++calls; }, -1);
    frames(1, 0.25f);
    EXPECT_EQ(calls, 1);
    // The first frame brought 0.25 s and used 0.1 of it. The remaining 0.15 s covers another
    // interval, so even a frame of no length fires once more.
    frames(1, 0.0f); // 0.15 s still owed
    EXPECT_EQ(calls, 2);
}

TEST_F(QzTimerTest, StandsStillAtTimeScaleZeroAndInTheBackground) {
    int calls = 0;
    QzTimer::SetTimeout(1, [&] { ++calls; });
    engine.time().timeScale = 0;
    // Forty frames would be 10 s, ten times the delay, yet no time reaches the timer.
    frames(40);
    EXPECT_EQ(calls, 0);
    engine.time().timeScale = 1;
    engine.setInBackground(true);
    frames(40);
    EXPECT_EQ(calls, 0);
    engine.setInBackground(false);
    frames(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(QzTimerTest, ClearTimerOfAFinishedTagDoesNothing) {
    int a = 0, b = 0;
    const int done = QzTimer::SetTimeout(0.25f, [&] { ++a; });
    QzTimer::SetInterval(
        0.25f, [&] { ++b; }, -1);
    frames(1);
    // The timeout fired in the first frame and is gone. Clearing its tag must leave the
    // neighbouring interval alone, which then fires in all 4 frames.
    QzTimer::ClearTimer(done);
    frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
}

TEST_F(QzTimerTest, ATimerClearingItselfDoesNotMakeTheNextOneSkipAFrame) {
    int first = 0, second = 0;
    // Declared ahead of the call and captured by reference, because the tag is known only once
    // SetInterval has returned and the action runs later.
    int self = 0;
    self = QzTimer::SetInterval(
        0.25f,
        [&] {
            ++first;
            QzTimer::ClearTimer(self);
        },
        -1);
    QzTimer::SetInterval(
        0.25f, [&] { ++second; }, -1);
    frames(4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
}

TEST_F(QzTimerTest, ATimerMadeByAnActionIsSteppedInTheSamePass) {
    std::vector<int> order;
    QzTimer::SetTimeout(0.25f, [&] {
        order.push_back(1);
        // Added while the timers are being stepped; with a delay of 0 it is due at once and must
        // run in this same frame.
        QzTimer::SetTimeout(0, [&] { order.push_back(2); });
    });
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The requests come at 0, 0.5 and 1 s. The single run at 2 s shows that later requests neither
// restart the delay nor add a run; the wait to 4 s passes the moment a delayed third one would be
// due.
TEST_F(QzTimerTest, CallerLateThreeTimesWithinItsDelayRunsOnce) {
    Counter counter;
    QzTimer::CallerLate(2, &counter, &Counter::hit);
    frames(2);
    QzTimer::CallerLate(2, &counter, &Counter::hit);
    frames(2);
    QzTimer::CallerLate(2, &counter, &Counter::hit);
    frames(4); // 2 s after the first call
    EXPECT_EQ(counter.calls, 1);
    frames(8);
    EXPECT_EQ(counter.calls, 1);
    // Once it ran, the same call can be asked for again.
    QzTimer::CallerLate(2, &counter, &Counter::hit);
    frames(8);
    EXPECT_EQ(counter.calls, 2);
}

// The method is the same for both, so a pending call has to be told apart by its receiver as well.
TEST_F(QzTimerTest, CallerLateKeepsCallsOnOtherReceiversApart) {
    Counter a, b;
    QzTimer::CallerLate(1, &a, &Counter::hit);
    QzTimer::CallerLate(1, &b, &Counter::hit);
    frames(4);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
}

TEST_F(QzTimerTest, ACallerLateThatWasClearedCanBeAskedForAgain) {
    Counter counter;
    QzTimer::CallerLate(1, &counter, &Counter::hit);
    // Clearing must also forget that the call was pending, or the next request would be taken for
    // a repeat and dropped.
    QzTimer::ClearTimers();
    QzTimer::CallerLate(1, &counter, &Counter::hit);
    frames(4);
    EXPECT_EQ(counter.calls, 1);
}

struct LateTarget : engine::Component {
    // Static, so that the count can still be read after the component is destroyed. It is shared,
    // hence the reset at the start of the test.
    static inline int calls = 0;
    void hit() { ++calls; }
};

TEST_F(QzTimerTest, CallerLateOnAComponentDestroyedMeanwhileDoesNotCallIt) {
    LateTarget::calls = 0;
    auto* object = engine.scene().createGameObject("target");
    QzTimer::CallerLate(1, object->addComponent<LateTarget>(), &LateTarget::hit);
    engine.scene().destroy(object);
    frames(8);
    EXPECT_EQ(LateTarget::calls, 0);

    // A component that stays alive does get its call, which shows that the zero above comes from
    // the destruction.
    QzTimer::CallerLate(1, engine.scene().createGameObject("other")->addComponent<LateTarget>(),
                        &LateTarget::hit);
    frames(8);
    EXPECT_EQ(LateTarget::calls, 1);
}

} // namespace
