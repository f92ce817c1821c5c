/*
 * Drives tweens through a real Engine, frame by frame, and checks the values they write, the
 * callbacks they fire and the state their handles report. A test typically makes an object, starts
 * a tween on it, runs some frames and then compares the result with the eased value worked out for
 * that time. The tween functions take no engine, yet the tweens advance with its frames and are
 * counted by its TweenManager. The shake tests build their own Engine instead of using the
 * fixture, one of them to replay the same shake from a chosen seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with a fresh Engine, an
// empty set of tweens and an unchanged time scale.
class TweenTest : public testing::Test {
protected:
    // Frames of a quarter second add up exactly, so sample times are exact.
    void run(float seconds, float frame = 0.25f) {
        // The small margin keeps rounding in the summed time from adding a frame. A span that is
        // no multiple of the frame is rounded up: 0.3 s runs two frames of 0.25 s.
        for (float t = 0; t < seconds - 1e-4f; t += frame) engine.runFrame(frame);
    }
    Transform& makeTransform(const char* name = "t") {
        return engine.scene().createGameObject(name)->transform();
    }
    TweenManager& manager() { return engine.subsystem<TweenManager>(); }

    Engine engine;
};

// Out-quad is 1 - (1 - t)^2, so a quarter of the way in time gives 0.4375 of 10, and half way
// gives 0.75 of it.
TEST_F(TweenTest, OutQuadIsTheDefaultEase) {
    Transform& t = makeTransform();
    tween::localMoveX(t, 10, 1);
    run(0.25f);
    EXPECT_NEAR(t.localPosition().x, 4.375f, 1e-4f);
    run(0.25f);
    EXPECT_NEAR(t.localPosition().x, 7.5f, 1e-4f);
}

TEST_F(TweenTest, NamedEaseIsUsed) {
    Transform& t = makeTransform();
    tween::localMoveY(t, 8, 1).ease(Ease::InQuad);
    run(0.5f);
    EXPECT_NEAR(t.localPosition().y, 2, 1e-4f);
}

// One second is four frames, hence four updates. The last frame both updates and completes, and
// the end value is already in place when the completion call-back reads it.
TEST_F(TweenTest, RunsToItsEndThenCompletesOnce) {
    Transform& t = makeTransform();
    t.setPosition(Vec3(1, 2, 3));
    int updates = 0, completions = 0;
    Tween tw = tween::move(t, Vec3(5, 6, 7), 1).onUpdate([&] { ++updates; }).onComplete([&] {
        ++completions;
        EXPECT_TRUE(math::approximately(t.position(), Vec3(5, 6, 7)));
    });
    run(1);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tw.isComplete());
    EXPECT_FALSE(tw.isActive());
    run(1);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager().activeCount(), 0u);
    tw.kill(true); // a finished tween's handle stays harmless
    EXPECT_EQ(completions, 1);
}

struct LoopSample {
    float time;
    float value;
};

// Odd passes run forwards and even ones backwards: 1.25 s is a quarter into the second pass, so
// the value is 1 - 0.25 = 0.75, while 2.25 s is a quarter into the third and gives 0.25.
TEST_F(TweenTest, YoyoGoesBackAndForthAndAnEvenCountEndsAtTheStart) {
    Transform& t = makeTransform();
    int completions = 0;
    tween::localMoveY(t, 1, 1).ease(Ease::Linear).loops(4, LoopType::Yoyo).onComplete([&] { ++completions; });
    const LoopSample samples[] = {{0.5f, 0.5f}, {1.25f, 0.75f}, {1.75f, 0.25f}, {2.25f, 0.25f}, {3.5f, 0.5f}};
    float now = 0;
    for (const LoopSample& s : samples) {
        // Sample times are absolute, but `run` takes a span, so only the time since the last
        // sample is run. The samples must therefore be in rising order.
        run(s.time - now);
        now = s.time;
        EXPECT_NEAR(t.localPosition().y, s.value, 1e-4f) << "at " << s.time;
    }
    EXPECT_EQ(completions, 0);
    run(4 - now);
    EXPECT_NEAR(t.localPosition().y, 0, 1e-6f);
    EXPECT_EQ(completions, 1);
}

// In-quad at 0.75 is 0.5625. Easing the way back afresh from the far end would give 1 - 0.0625 =
// 0.9375 instead.
TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
    Transform& t = makeTransform();
    tween::localMoveY(t, 1, 1).ease(Ease::InQuad).loops(2, LoopType::Yoyo);
    run(1.25f);
    // Mirrored in time: the value at 0.25 s into the way back is the one at 0.75 s out.
    EXPECT_NEAR(t.localPosition().y, 0.5625f, 1e-4f);
}

// Without a loop type, each pass starts over from the first value. Both 1.5 s and 2.5 s are half
// way through a pass and give 1, and the last pass stays on the end value of 2.
TEST_F(TweenTest, RestartLoopsRunTheirCountThenComplete) {
    Transform& t = makeTransform();
    int completions = 0;
    Tween tw = tween::localMoveZ(t, 2, 1).ease(Ease::Linear).loops(3).onComplete([&] { ++completions; });
    run(1.5f);
    EXPECT_NEAR(t.localPosition().z, 1, 1e-4f);
    run(1);
    EXPECT_NEAR(t.localPosition().z, 1, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tw.isActive());
    run(0.5f);
    EXPECT_NEAR(t.localPosition().z, 2, 1e-6f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.isActive());
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Transform& t = makeTransform();
    bool completed = false;
    Tween tw = tween::scale(t, Vec3(2), 1).ease(Ease::Linear).loops(-1, LoopType::Yoyo).onComplete([&] {
        completed = true;
    });
    // Sixty passes bring the scale back to 1, and the extra quarter second is the start of another
    // forward pass: 1 + 0.25 = 1.25.
    run(60.25f);
    EXPECT_TRUE(tw.isActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(t.localScale().x, 1.25f, 1e-3f);
}

TEST_F(TweenTest, IncrementalLoopsCarryOnFromTheLastEnd) {
    float value = 1;
    tween::to<float>([&] { return value; }, [&](float v) { value = v; }, 3, 1)
        .ease(Ease::Linear)
        .loops(3, LoopType::Incremental);
    run(1.5f);
    EXPECT_NEAR(value, 4, 1e-4f);
    run(1.5f);
    EXPECT_NEAR(value, 7, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
    Transform& t = makeTransform();
    tween::localMoveX(t, 10, 1).ease(Ease::Linear).delay(0.5f);
    run(0.25f);
    EXPECT_EQ(t.localPosition().x, 0);
    t.setLocalPosition(Vec3(6, 0, 0)); // moved during the delay
    // The first 0.25 s uses up the delay and the other 0.5 s plays half the tween. Had the start
    // been read at creation, x would be 5.
    run(0.75f);
    EXPECT_NEAR(t.localPosition().x, 8, 1e-4f); // half way from 6 to 10
}

TEST_F(TweenTest, KillAllInTheMiddleLeavesTheValueAndSkipsCompletion) {
    Transform& a = makeTransform("a");
    Transform& b = makeTransform("b");
    bool completed = false;
    Tween ta = tween::localMoveX(a, 4, 1).ease(Ease::Linear).onComplete([&] { completed = true; });
    tween::scale(b, Vec3(3), 2).onComplete([&] { completed = true; });
    run(0.5f);
    // Remembered rather than worked out, since the test only needs the scale to stay exactly as it
    // was when the tweens were killed.
    const Vec3 scaleThen = b.localScale();
    tween::killAll();
    run(3);
    EXPECT_NEAR(a.localPosition().x, 2, 1e-4f);
    EXPECT_EQ(b.localScale(), scaleThen);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ta.isActive());
    // A killed tween is neither active nor complete, which is how a handle tells an aborted tween
    // from a finished one.
    EXPECT_FALSE(ta.isComplete());
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletes) {
    Transform& t = makeTransform();
    int completions = 0;
    Tween tw = tween::localMoveY(t, 5, 2).onComplete([&] { ++completions; });
    run(0.5f);
    // The end value and the completion call-back both arrive inside this call, without another
    // frame. The later frames must not complete it a second time.
    tw.kill(true);
    EXPECT_EQ(t.localPosition().y, 5);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tw.isComplete());
    run(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAllWithCompleteFinishesTweensNotYetStarted) {
    Transform& t = makeTransform();
    int completions = 0;
    tween::localMoveY(t, 5, 2).delay(1).onComplete([&] { ++completions; });
    tween::localMoveX(t, 3, 2).onComplete([&] { ++completions; });
    // No frame has run yet, and one tween is still in its delay. Both must nevertheless write
    // their end values and fire their completions.
    tween::killAll(true);
    EXPECT_EQ(t.localPosition(), Vec3(3, 5, 0));
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatObjectsTweens) {
    Transform& a = makeTransform("a");
    Transform& b = makeTransform("b");
    tween::localMoveX(a, 4, 1).ease(Ease::Linear);
    tween::scale(a, Vec3(2), 1);
    tween::localMoveX(b, 4, 1).ease(Ease::Linear);
    run(0.25f);
    // Returns how many tweens it ended, here the move and the scale on `a`. That object stays at
    // the 1 it reached after a quarter second, while `b` goes on to 2.
    EXPECT_EQ(tween::kill(a), 2);
    run(0.25f);
    EXPECT_NEAR(a.localPosition().x, 1, 1e-4f);
    EXPECT_NEAR(b.localPosition().x, 2, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    GameObject* go = engine.scene().createGameObject("doomed");
    int calls = 0;
    Tween tw = tween::move(go->transform(), Vec3(0, 10, 0), 1).onUpdate([&] { ++calls; }).onComplete([&] {
        ++calls;
    });
    float alpha = 1;
    // This tween only knows two lambdas, so `target` is what ties it to the object and makes it
    // end when the object is destroyed.
    tween::fade([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 1).target(go).onComplete([&] {
        ++calls;
    });
    run(0.25f);
    EXPECT_EQ(calls, 1);
    engine.scene().destroy(go);
    run(2);
    // The one call is the update of the first frame. After the destruction neither tween fires
    // anything, and `alpha` stays between its two ends because the fade stopped part of the way.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tw.isActive());
    EXPECT_FALSE(tw.isComplete());
    EXPECT_EQ(manager().activeCount(), 0u);
    EXPECT_LT(alpha, 1);
    EXPECT_GT(alpha, 0);
}

// Only the parent is destroyed explicitly. The child goes with it, so a tween on the child has to
// end as well, without completing.
TEST_F(TweenTest, DestroyingAParentEndsTheChildsTweens) {
    GameObject* parent = engine.scene().createGameObject("parent");
    GameObject* child = engine.scene().createGameObject("child", &parent->transform());
    bool completed = false;
    tween::shakePosition(child->transform(), 1, Vec3(1)).onComplete([&] { completed = true; });
    run(0.25f);
    engine.scene().destroy(parent);
    run(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(TweenTest, CompletionCanChainTheNextTween) {
    // A slide whose end starts the next slide, back and forth, until killed.
    Transform& t = makeTransform();
    std::vector<float> ends;
    // A std::function lets the lambda call itself by name. The completion runs after the call that
    // made it has returned, so `to` must be captured by value, while `slide`, `ends` and `t`
    // outlive the tweens.
    std::function<void(float)> slide = [&](float to) {
        tween::localMoveX(t, to, 0.5f).ease(Ease::Flash).onComplete([&, to] {
            ends.push_back(t.localPosition().x);
            slide(-to);
        });
    };
    slide(100);
    run(2.5f);
    // The fifth completion has already started a sixth slide. Killing it here stops the chain, so
    // the extra second adds no more ends.
    tween::killAll();
    run(1);
    // Each new slide first moves at the tick after the last one ended: two
    // frames per slide, five slides in 2.5 s.
    EXPECT_EQ(ends, (std::vector<float>{100, -100, 100, -100, 100}));
    EXPECT_EQ(manager().activeCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensDuringATick) {
    Transform& a = makeTransform("a");
    Transform& b = makeTransform("b");
    Tween tb;
    int started = 0;
    // This tween is made first and has its turn first, so it can kill `tb` before that one moves.
    // `tb` is captured by reference because it is only assigned further down.
    tween::localMoveX(a, 1, 1).onUpdate([&] {
        tb.kill();
        ++started;
        tween::localMoveZ(a, 1, 10); // made mid-tick: first moves next tick
        tween::killAll();            // kills itself and everything else too
    });
    tb = tween::localMoveX(b, 1, 1);
    run(0.25f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(b.localPosition().x, 0);
    EXPECT_EQ(a.localPosition().z, 0);
    EXPECT_EQ(manager().activeCount(), 0u);
}

// `killAll` called inside a tick must end the tweens that exist at that moment, including one
// still waiting for its turn, but not the one the same call-back makes right afterwards. That one
// first moves in the next tick, so 0.5 s later it is half way.
TEST_F(TweenTest, KillAllFromACompletionInsideATickLeavesNewTweensAlone) {
    Transform& t = makeTransform();
    Tween next;
    tween::localMoveX(t, 1, 0.25f).onComplete([&] {
        tween::killAll();
        next = tween::localMoveY(t, 1, 1).ease(Ease::Linear);
    });
    tween::localMoveZ(t, 1, 1);
    run(0.25f);
    EXPECT_EQ(t.localPosition().z, 0); // killed before its turn in the tick
    EXPECT_TRUE(next.isActive());
    run(0.5f);
    EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-4f);
}

TEST_F(TweenTest, AnEndedTweenLetsGoOfItsCallbacks) {
    // A call-back holding a handle on its own tween must not keep it alive.
    Transform& t = makeTransform();
    auto sentinel = std::make_shared<int>(0);
    Tween self = tween::localMoveX(t, 1, 0.25f);
    // Makes a cycle: the tween holds the call-back, and the call-back holds a handle on the tween.
    // The shared sentinel shows from outside whether the call-back still exists.
    self.onUpdate([self, sentinel] {});
    // Drops the test's own handle, leaving only the copy in the call-back. The count of 2 is then
    // the local sentinel plus the captured one, and falls to 1 once the ended tween releases its
    // call-back.
    self = Tween();
    EXPECT_EQ(sentinel.use_count(), 2);
    run(0.5f);
    EXPECT_EQ(sentinel.use_count(), 1);
}

// From 350 to 10 degrees the short way is 20 degrees through zero, so each quarter second turns 5.
// Comparing rotations by angle avoids telling 0 from 360.
TEST_F(TweenTest, ShortestWayRotationCrossesZero) {
    Transform& t = makeTransform();
    t.setEulerAngles(Vec3(0, 350, 0));
    tween::rotate(t, Vec3(0, 10, 0), 1).ease(Ease::Linear);
    const float expected[] = {355, 0, 5, 10};
    for (float yaw : expected) {
        run(0.25f);
        EXPECT_LT(math::angle(t.rotation(), math::euler(0, yaw, 0)), 0.01f) << "towards " << yaw;
    }
}

// A quaternion and its negation are the same rotation, but interpolating straight towards the
// negated one would go the long way round and be at -135 degrees half way instead of 45.
TEST_F(TweenTest, ShortestWayHoldsForEitherSignOfTheTargetQuaternion) {
    Transform& t = makeTransform();
    tween::localRotate(t, -math::euler(0, 0, 90), 1).ease(Ease::Linear);
    run(0.5f);
    EXPECT_LT(math::angle(t.localRotation(), math::euler(0, 0, 45)), 0.01f);
}

TEST_F(TweenTest, Beyond360RunsTheWholeDistanceOfTheEulerAngles) {
    // A wheel spun to -(45 x 7 + 22 + 3600) degrees about Z.
    Transform& t = makeTransform();
    tween::localRotate(t, Vec3(0, 0, -3937), 5, RotateMode::Beyond360).ease(Ease::InOutCirc);
    for (int frame = 1; frame <= 100; ++frame) {
        engine.runFrame(0.05f);
        // The read-back follows the eased share of the whole -3937 degrees,
        // where the shortest way would have turned 23 degrees in all.
        const float expected = math::repeatDegrees(-3937 * evaluate(Ease::InOutCirc, frame / 100.0f));
        // The difference is taken around the circle, so readings just below 360 and just above 0
        // count as close.
        EXPECT_NEAR(math::deltaAngle(expected, t.localEulerAngles().z), 0, 0.05f) << "frame " << frame;
    }
    EXPECT_NEAR(t.localEulerAngles().z, 23, 0.01f);
}

TEST_F(TweenTest, LookAtTurnsToFaceThePoint) {
    Transform& t = makeTransform();
    t.setPosition(Vec3(1, 0, 1));
    tween::lookAt(t, Vec3(1, 0, -5), 1);
    run(1);
    // The point lies 6 units along negative Z from the object. The up vector is checked too,
    // because the facing direction alone would leave the roll open.
    EXPECT_TRUE(math::approximately(t.forward(), Vec3(0, 0, -1)));
    EXPECT_TRUE(math::approximately(t.up(), Vec3(0, 1, 0)));
}

// While the scale is zero, the scaled tween neither moves nor calls its update, so the count stays
// at 1 and x at 0.25. The other tween plays on to 0.75. Restoring the scale resumes from the
// frozen spot without a jump.
TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    Transform& t = makeTransform();
    int updates = 0;
    tween::localMoveX(t, 1, 1).ease(Ease::Linear).onUpdate([&] { ++updates; });
    tween::localMoveY(t, 1, 1).ease(Ease::Linear).ignoreTimeScale();
    run(0.25f);
    engine.time().timeScale = 0;
    run(0.5f);
    EXPECT_NEAR(t.localPosition().x, 0.25f, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 0.75f, 1e-4f);
    EXPECT_EQ(updates, 1);
    engine.time().timeScale = 1;
    run(0.25f);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, HalfTimeScaleHalvesTheSpeed) {
    Transform& t = makeTransform();
    tween::localMoveX(t, 1, 1).ease(Ease::Linear);
    engine.time().timeScale = 0.5f;
    run(1);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, GenericVectorTweens) {
    Vec2 v2(0);
    Vec4 v4(1);
    // The value type is spelled out because it can't be deduced from lambdas.
    tween::to<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(2, -2), 1).ease(Ease::Linear);
    tween::to<Vec4>([&] { return v4; }, [&](Vec4 v) { v4 = v; }, Vec4(0), 1).ease(Ease::Linear);
    run(0.75f);
    EXPECT_NEAR(v2.x, 1.5f, 1e-4f);
    EXPECT_NEAR(v2.y, -1.5f, 1e-4f);
    EXPECT_NEAR(v4.w, 0.25f, 1e-4f);
}

TEST_F(TweenTest, PunchScaleKicksOutAndSettlesBackOnTheStart) {
    Transform& t = makeTransform();
    t.setLocalScale(Vec3(2));
    tween::punchScale(t, Vec3(1, 1, 0), 1, 4, 0.5f);
    // Both starting values lie outside the range the scale can reach, so the first frame replaces
    // them.
    float highest = 0, lowest = 10;
    for (int frame = 0; frame < 100; ++frame) {
        engine.runFrame(0.01f);
        highest = std::max(highest, t.localScale().x);
        lowest = std::min(lowest, t.localScale().x);
        // The punch has no Z part, so that axis must keep its value exactly, not just nearly.
        EXPECT_EQ(t.localScale().z, 2);
    }
    EXPECT_GT(highest, 2.8f);
    EXPECT_LT(lowest, 2.0f);        // it swings past the start
    EXPECT_GT(lowest, 2.0f - 0.5f); // but by at most the elasticity
    EXPECT_EQ(t.localScale(), Vec3(2));
}

// The offsets from the start that a shake of the given seed visits, one per
// 0.05 s frame.
std::vector<Vec3> shakeOffsets(std::uint32_t seed, Vec3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    // Every call has its own Engine, so a second run with the same seed begins from the same state
    // as the first.
    Engine engine;
    // Set before the shake is made, so that no random number is drawn ahead of the seed.
    engine.subsystem<TweenManager>().setRandomSeed(seed);
    Transform& t = engine.scene().createGameObject("shaken")->transform();
    const Vec3 start(5, 6, 7);
    t.setLocalPosition(start);
    tween::shakePosition(t, 1, strength, vibrato, randomness, fadeOut);
    std::vector<Vec3> offsets;
    // Twenty frames of 0.05 s cover the whole second, so the last offset is the one at the end of
    // the shake.
    for (int frame = 0; frame < 20; ++frame) {
        engine.runFrame(0.05f);
        offsets.push_back(t.localPosition() - start);
    }
    return offsets;
}

TEST(ShakeTest, SameSeedShakesTheSameWayAndEndsOnTheStart) {
    const auto first = shakeOffsets(7, Vec3(10, 10, 0), 10, 180, true);
    const auto again = shakeOffsets(7, Vec3(10, 10, 0), 10, 180, true);
    const auto other = shakeOffsets(8, Vec3(10, 10, 0), 10, 180, true);
    // The offsets are compared exactly: the same seed must repeat the shake bit for bit, not just
    // closely.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(first.back(), Vec3(0));
    for (const Vec3& o : first) {
        // The strength limits each axis separately. The margin covers rounding, as the offsets
        // come from subtracting the start again.
        EXPECT_LE(std::abs(o.x), 10.0f + 1e-4f);
        EXPECT_LE(std::abs(o.y), 10.0f + 1e-4f);
        EXPECT_EQ(o.z, 0);
    }
}

TEST(ShakeTest, FadeOutShrinksTheReach) {
    // Gives the largest distance from rest over the frames `from` up to but not including `to`.
    // Frame 19 is left out below because the shake has returned to rest by then.
    auto reach = [](const std::vector<Vec3>& offsets, size_t from, size_t to) {
        float r = 0;
        for (size_t i = from; i < to; ++i) r = std::max(r, glm::length(offsets[i]));
        return r;
    };
    const auto fading = shakeOffsets(3, Vec3(1, 1, 1), 10, 90, true);
    const auto steady = shakeOffsets(3, Vec3(1, 1, 1), 10, 90, false);
    EXPECT_GT(reach(fading, 0, 4), 2 * reach(fading, 14, 19));
    EXPECT_GT(reach(steady, 14, 19), 0.5f);
    EXPECT_EQ(steady.back(), Vec3(0));
}

TEST(ShakeTest, ConsecutivePointsLieOnOppositeSides) {
    // With no randomness every point is the last one mirrored through the rest point.
    Engine engine;
    Transform& t = engine.scene().createGameObject("shaken")->transform();
    tween::shakePosition(t, 1, Vec3(2, 1, 0), 4, 0, false);
    std::vector<Vec3> points;
    // With a vibrato of 4 over one second, each quarter-second frame lands on a point of the
    // shake. The last is the return to rest, so only the first three are compared as mirror
    // images. The object starts at the origin, so its position is also its offset.
    for (int frame = 0; frame < 4; ++frame) {
        engine.runFrame(0.25f);
        points.push_back(t.localPosition());
    }
    EXPECT_TRUE(math::approximately(points[0], -points[1]));
    EXPECT_TRUE(math::approximately(points[1], -points[2]));
    EXPECT_GT(glm::length(points[0]), 0.5f);
    EXPECT_EQ(points[3], Vec3(0));
}

TEST(ShakeTest, VerticalShakeWithoutVibratoIsOneFullBob) {
    // The idle camera's shake: 3 s, up to 0.2 straight up or down, back to rest.
    Engine engine;
    Transform& t = engine.scene().createGameObject("camera")->transform();
    t.setLocalPosition(Vec3(0, 1.5f, -3.5f));
    int completions = 0;
    tween::shakePosition(t, 3, Vec3(0, 0.2f, 0), 0, 0, true).onComplete([&] { ++completions; });
    float peak = 0;
    for (int frame = 0; frame < 12; ++frame) {
        engine.runFrame(0.25f);
        const Vec3 offset = t.localPosition() - Vec3(0, 1.5f, -3.5f);
        EXPECT_EQ(offset.x, 0);
        EXPECT_EQ(offset.z, 0);
        // The bob may go up or down first, so only its size is compared. Twelve frames of 0.25 s
        // fill the 3 s, and one of them has to land on the full 0.2.
        peak = std::max(peak, std::abs(offset.y));
    }
    EXPECT_NEAR(peak, 0.2f, 1e-4f);
    EXPECT_EQ(t.localPosition(), Vec3(0, 1.5f, -3.5f));
    EXPECT_EQ(completions, 1);
}

} // namespace
