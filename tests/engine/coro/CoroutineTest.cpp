/*
 * Checks when coroutine tasks resume within the engine's frames and what stops them. A task is
 * started on a component, runs up to its first wait inside startCoroutine, and goes on from later
 * runFrame calls: after the updates for nextFrame, after lateUpdate for endOfFrame. Step counters
 * and the shared journal record how far a task got and in what order. The later tests stop tasks
 * through their owner, and look at a flag set as the task's frame is freed or at the count of
 * running tasks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Logs its own hooks so a test can see where in the frame a task resumed.
struct Host : Component {
    void update() override { journal.push_back("update"); }
    void lateUpdate() override { journal.push_back("lateUpdate"); }
};

// Tells when a task's frame has been freed.
struct FrameGuard {
    bool* freed;
    // A local of a task is destroyed with the coroutine's frame, so in a task that loops forever
    // this runs when the suspended frame is freed, not at a normal return.
    ~FrameGuard() { *freed = true; }
};

class CoroutineTest : public testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        host = engine.scene().createGameObject("host")->addComponent<Host>();
    }
    // A quarter second has an exact binary value, so two frames make exactly 0.5 and the waits
    // below end on a known frame without rounding.
    void frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) engine.runFrame(dt);
    }
    // Before the engine, so that a task still running when the test ends
    // can touch them as the engine frees it.
    int steps = 0, otherSteps = 0;
    bool freed = false, otherFreed = false;
    Engine engine;
    Host* host = nullptr;
};

// The coroutine keeps done as a reference, so the caller's bool must outlive the task; s is copied
// into its frame.
Task waitScaled(float s, bool& done) {
    co_await seconds(s);
    done = true;
}

Task waitReal(float s, bool& done) {
    co_await realSeconds(s);
    done = true;
}

TEST_F(CoroutineTest, StartRunsTheFirstStepAtOnce) {
    // Takes steps as a parameter instead of capturing it: parameters are kept in the coroutine's
    // frame, captures in the lambda object, which can be gone when a task resumes.
    auto task = [](int& steps) -> Task {
        ++steps;
        co_await nextFrame();
        ++steps;
    };
    host->startCoroutine(task(steps));
    EXPECT_EQ(steps, 1);
    frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(engine.coroutines().running(), 0u);
}

TEST_F(CoroutineTest, SecondsWaitsForScaledTime) {
    bool done = false;
    host->startCoroutine(waitScaled(0.5f, done));
    frames(1);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineTest, SecondsNeverResumesWhileTheTimeScaleIsZero) {
    bool done = false;
    engine.time().timeScale = 0;
    host->startCoroutine(waitScaled(0.5f, done));
    frames(40);
    EXPECT_FALSE(done);
    // The 40 stopped frames add nothing to the wait, so the full 0.5 s is still to come: 0.25
    // after the next frame, 0.5 after the second.
    engine.time().timeScale = 1;
    frames(1);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineTest, HalfTimeScaleTakesTwiceAsManyFrames) {
    bool done = false;
    engine.time().timeScale = 0.5f;
    host->startCoroutine(waitScaled(0.5f, done));
    // Each frame counts 0.25 * 0.5 = 0.125 s, so three make 0.375 and the fourth reaches 0.5.
    frames(3);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineTest, RealSecondsIgnoresTheTimeScale) {
    bool done = false;
    engine.time().timeScale = 0;
    host->startCoroutine(waitReal(0.5f, done));
    frames(1);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineTest, NextFrameResumesAfterTheNextFramesUpdates) {
    struct Starter : Component {
        bool started = false;
        void update() override {
            if (started) return;
            started = true;
            startCoroutine([]() -> Task {
                journal.push_back("first");
                co_await nextFrame();
                journal.push_back("resumed");
            }());
        }
    };
    host->gameObject().addComponent<Starter>();
    frames(2);
    // The task starts in the first frame's update, yet that frame must not resume it: "resumed"
    // comes a frame later, between update and lateUpdate.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"update", "first", "lateUpdate", "update", "resumed", "lateUpdate"}));
}

TEST_F(CoroutineTest, EndOfFrameResumesAfterLateUpdate) {
    host->startCoroutine([]() -> Task {
        co_await endOfFrame();
        journal.push_back("endOfFrame");
    }());
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "lateUpdate", "endOfFrame"}));
}

TEST_F(CoroutineTest, WaitUntilResumesInTheFrameThePredicateHolds) {
    bool ready = false;
    int frameSeen = 0;
    host->startCoroutine([](bool& ready, int& frameSeen, const Time& time) -> Task {
        co_await waitUntil([&ready] { return ready; });
        frameSeen = static_cast<int>(time.frameCount);
    }(ready, frameSeen, engine.time()));
    frames(3);
    EXPECT_EQ(frameSeen, 0);
    ready = true;
    frames(1);
    EXPECT_EQ(frameSeen, 4);
}

Task child(std::vector<std::string>& log, bool waits) {
    log.push_back("child begins");
    if (waits) co_await nextFrame();
    log.push_back("child ends");
}

Task parent(std::vector<std::string>& log, bool childWaits) {
    log.push_back("parent begins");
    // Going on needs no frame of its own: the parent continues in the same step in which the child
    // ends.
    co_await child(log, childWaits);
    log.push_back("parent goes on");
    co_await nextFrame();
    log.push_back("parent ends");
}

TEST_F(CoroutineTest, AwaitingAChildRunsItToItsEndFirst) {
    std::vector<std::string> log;
    host->startCoroutine(parent(log, true));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
    frames(1);
    EXPECT_EQ(log.back(), "parent ends");
    EXPECT_EQ(engine.coroutines().running(), 0u);
}

TEST_F(CoroutineTest, AChildThatNeverWaitsRunsInline) {
    std::vector<std::string> log;
    host->startCoroutine(parent(log, false));
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
}

// Counts 1 at the start and 1 more per frame, so two frames give 3; the tests below read from
// steps how long the task lived.
Task forever(int& steps, bool& freed) {
    FrameGuard guard{&freed};
    for (;;) {
        ++steps;
        co_await nextFrame();
    }
}

TEST_F(CoroutineTest, DestroyingTheOwnerStopsAndFreesTheTask) {
    host->startCoroutine(forever(steps, freed));
    frames(2);
    EXPECT_EQ(steps, 3);
    engine.scene().destroy(host);
    frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(freed);
    EXPECT_EQ(engine.coroutines().running(), 0u);
}

TEST_F(CoroutineTest, DestroyingTheOwnersObjectStopsTheTask) {
    host->startCoroutine(forever(steps, freed));
    engine.scene().destroy(&host->gameObject());
    frames(2);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(freed);
}

TEST_F(CoroutineTest, DeactivationStopsTheTaskForGood) {
    host->startCoroutine(forever(steps, freed));
    frames(1);
    host->gameObject().setActive(false);
    frames(2);
    host->gameObject().setActive(true);
    frames(2);
    // One step at the start and one in the frame before deactivation; the two frames after
    // reactivation add none.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(freed);
}

TEST_F(CoroutineTest, DeactivatingAParentStopsTheTask) {
    GameObject* root = engine.scene().createGameObject("root");
    host->transform().setParent(&root->transform());
    host->startCoroutine(forever(steps, freed));
    root->setActive(false);
    frames(2);
    root->setActive(true);
    frames(1);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(freed);
}

TEST_F(CoroutineTest, DisablingTheComponentAloneKeepsTheTaskRunning) {
    host->startCoroutine(forever(steps, freed));
    // Unlike setActive(false), this leaves the component's tasks alone: 1 step at the start and 2
    // in the frames.
    host->setEnabled(false);
    frames(2);
    EXPECT_EQ(steps, 3);
}

TEST_F(CoroutineTest, ATaskThatStopsItselfNeverResumes) {
    host->startCoroutine([](Host* self) -> Task {
        journal.push_back("stopping");
        // The task is still inside its first step here, so it runs on to the co_await after being
        // stopped; what must not happen is the resumption after it.
        self->stopAllCoroutines();
        co_await nextFrame();
        journal.push_back("resumed after stop");
    }(host));
    frames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "resumed after stop"), 0);
    EXPECT_EQ(engine.coroutines().running(), 0u);
}

// Runs a task from lateUpdate, after the frame's waits have been checked,
// so that only the end-of-frame resumption can see what the task did.
struct LateStarter : Component {
    std::function<Task(LateStarter*)> task;
    void lateUpdate() override {
        // Emptying task before the call makes it start once, though lateUpdate runs each frame.
        // The function object lives until this statement ends, so a task must take what it needs
        // from its parameter and not from captures.
        if (task) startCoroutine(std::exchange(task, nullptr)(this));
    }
};

TEST_F(CoroutineTest, ATaskThatDeactivatesItsObjectDoesNotReachTheEndOfFrame) {
    auto* late = engine.scene().createGameObject("late")->addComponent<LateStarter>();
    late->task = [](LateStarter* self) -> Task {
        self->gameObject().setActive(false);
        co_await endOfFrame();
        journal.push_back("resumed after deactivation");
    };
    frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "resumed after deactivation"), 0);
    EXPECT_EQ(engine.coroutines().running(), 0u);
}

TEST_F(CoroutineTest, AnOwnerDestroyedThisFrameDoesNotReachTheEndOfFrame) {
    auto* late = engine.scene().createGameObject("late")->addComponent<LateStarter>();
    late->task = [](LateStarter* self) -> Task {
        // Destruction waits until the end of the frame, so self is still there while this step
        // runs on to its wait.
        engine::destroy(self);
        co_await endOfFrame();
        journal.push_back("resumed after destroy");
    };
    frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "resumed after destroy"), 0);
    EXPECT_EQ(engine.coroutines().running(), 0u);
}

TEST_F(CoroutineTest, StopAllStopsOnlyThatComponentsTasks) {
    Host* other = engine.scene().createGameObject("other")->addComponent<Host>();
    host->startCoroutine(forever(steps, freed));
    other->startCoroutine(forever(otherSteps, otherFreed));
    host->stopAllCoroutines();
    frames(2);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(otherSteps, 3);
    EXPECT_FALSE(otherFreed);
}

TEST_F(CoroutineTest, TasksStartedFromATaskRunTheirFirstStepAtOnce) {
    std::vector<std::string> log;
    host->startCoroutine([](Host* self, std::vector<std::string>& log) -> Task {
        co_await nextFrame();
        log.push_back("outer");
        self->startCoroutine(child(log, true));
        log.push_back("outer after start");
    }(host, log));
    frames(1);
    // The child begins inside startCoroutine, between the two outer entries. Its own nextFrame is
    // not met in the frame that started it, so "child ends" is missing until the second frame.
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "child begins", "outer after start"}));
    frames(1);
    EXPECT_EQ(log.back(), "child ends");
}

} // namespace
