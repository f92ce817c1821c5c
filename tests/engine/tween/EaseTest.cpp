/*
 * Checks `evaluate`, which turns an ease, a time and an optional shape into progress along a
 * curve, against known values. One parameterised test compares single points of the curves, and
 * two sweeps over a shared list of eases check the ends and the clamping of time. The remaining
 * tests pass a shape explicitly to see how it changes the overshoot and the flash swings. Nothing
 * mutable is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// The samples are brace-initialised by position, so the order of these fields must match the lists
// below.
struct EaseSample {
    Ease ease;
    float t;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter when a
// sample fails. It has to stay in the same namespace as EaseSample for that. The ease prints as
// its number.
std::ostream& operator<<(std::ostream& os, const EaseSample& s) {
    return os << "ease " << static_cast<int>(s.ease) << " at " << s.t << " -> " << s.expected;
}

class EaseSampleTest : public testing::TestWithParam<EaseSample> {};

// Runs once per sample. The tolerance of 1e-5 leaves room for float rounding in the curves and for
// references rounded to seven decimals.
TEST_P(EaseSampleTest, MatchesTheCurveAtSampleTime) {
    const EaseSample& s = GetParam();
    EXPECT_NEAR(evaluate(s.ease, s.t), s.expected, 1e-5f);
}

// Reference values worked out by hand from the closed forms of the curves.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseSampleTest,
    testing::Values(
        EaseSample{Ease::Linear, 0.25f, 0.25f}, EaseSample{Ease::Linear, 0.8f, 0.8f},
        EaseSample{Ease::InSine, 0.5f, 0.2928932f}, EaseSample{Ease::OutSine, 0.5f, 0.7071068f},
        EaseSample{Ease::InOutSine, 0.25f, 0.1464466f}, EaseSample{Ease::InOutSine, 0.5f, 0.5f},
        EaseSample{Ease::InQuad, 0.5f, 0.25f}, EaseSample{Ease::OutQuad, 0.25f, 0.4375f},
        EaseSample{Ease::OutQuad, 0.5f, 0.75f}, EaseSample{Ease::InOutQuad, 0.25f, 0.125f},
        EaseSample{Ease::InOutQuad, 0.75f, 0.875f}, EaseSample{Ease::InCubic, 0.5f, 0.125f},
        EaseSample{Ease::OutCubic, 0.5f, 0.875f}, EaseSample{Ease::InOutCubic, 0.25f, 0.0625f},
        EaseSample{Ease::InOutCubic, 0.75f, 0.9375f}, EaseSample{Ease::InQuart, 0.5f, 0.0625f},
        EaseSample{Ease::OutQuart, 0.5f, 0.9375f}, EaseSample{Ease::InOutQuart, 0.25f, 0.03125f},
        EaseSample{Ease::InQuint, 0.5f, 0.03125f}, EaseSample{Ease::OutQuint, 0.5f, 0.96875f},
        EaseSample{Ease::InOutQuint, 0.75f, 0.984375f}, EaseSample{Ease::InExpo, 0.5f, 0.03125f},
        EaseSample{Ease::OutExpo, 0.5f, 0.96875f}, EaseSample{Ease::InOutExpo, 0.25f, 0.015625f},
        EaseSample{Ease::InExpo, 0.0f, 0.0f}, EaseSample{Ease::OutExpo, 1.0f, 1.0f},
        EaseSample{Ease::InCirc, 0.5f, 0.1339746f}, EaseSample{Ease::OutCirc, 0.5f, 0.8660254f},
        EaseSample{Ease::InOutCirc, 0.25f, 0.0669873f}, EaseSample{Ease::InOutCirc, 0.5f, 0.5f},
        EaseSample{Ease::InOutCirc, 0.75f, 0.9330127f}, EaseSample{Ease::InBack, 0.5f, -0.0876975f},
        EaseSample{Ease::OutBack, 0.5f, 1.0876975f}, EaseSample{Ease::InOutBack, 0.25f, -0.0996818f},
        EaseSample{Ease::InElastic, 0.5f, -0.015625f}, EaseSample{Ease::OutElastic, 0.5f, 1.015625f},
        EaseSample{Ease::InOutElastic, 0.25f, 0.0119694f}, EaseSample{Ease::InBounce, 0.5f, 0.234375f},
        EaseSample{Ease::OutBounce, 0.2f, 0.3025f}, EaseSample{Ease::OutBounce, 0.5f, 0.765625f},
        EaseSample{Ease::InOutBounce, 0.25f, 0.1171875f},
        // Flash by default: three full swings, to the end, back, to the end.
        EaseSample{Ease::Flash, 1.0f / 6, 0.5f}, EaseSample{Ease::Flash, 1.0f / 3, 1.0f},
        EaseSample{Ease::Flash, 0.5f, 0.5f}, EaseSample{Ease::Flash, 2.0f / 3, 0.0f},
        EaseSample{Ease::Flash, 1.0f, 1.0f}));

// Kept by hand: an ease left out of this list is silently skipped by both sweeps below. Flash can
// be in it because its default count of three swings is odd and so ends on one.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : kAllEases) {
        // EXPECT_FLOAT_EQ allows four units in the last place, which around zero is next to
        // nothing, so a curve has to start on zero practically exactly. The streamed number tells
        // which ease failed.
        EXPECT_FLOAT_EQ(evaluate(ease, 0), 0) << static_cast<int>(ease);
        EXPECT_FLOAT_EQ(evaluate(ease, 1), 1) << static_cast<int>(ease);
    }
}

TEST(EaseTest, TimeOutsideTheTweenIsClamped) {
    for (Ease ease : kAllEases) {
        // Clamping has to come before the curve is applied: unclamped, in-quad would give 0.25 at
        // -0.5 and 2.25 at 1.5.
        EXPECT_FLOAT_EQ(evaluate(ease, -0.5f), 0) << static_cast<int>(ease);
        EXPECT_FLOAT_EQ(evaluate(ease, 1.5f), 1) << static_cast<int>(ease);
    }
}

TEST(EaseTest, BackOvershootIsTunable) {
    // With no overshoot, in-back is a plain cubic.
    EXPECT_NEAR(evaluate(Ease::InBack, 0.5f, {0.0f, 0.0f}), 0.125f, 1e-6f);
    // At 0.6 the out-back curve is already past one, so a larger overshoot means a larger value:
    // about 1.224 for 3 and 1.416 for 5.
    EXPECT_LT(evaluate(Ease::OutBack, 0.6f, {3.0f, 0.0f}), evaluate(Ease::OutBack, 0.6f, {5.0f, 0.0f}));
}

struct FlashSample {
    // For Flash, the first number of the shape is the count of swings and the second the damping,
    // although the fields are called `overshoot` and `period`.
    EaseShape shape;
    float t;
    float expected;
};

TEST(EaseTest, FlashCountAndDampingShapeTheSwings) {
    // Damping acts in proportion to time. With 0.5, the low point at 2/3 rises to 0.5 * 2/3 = 1/3;
    // with -0.5, the high point at 1/3 drops to 1 - 0.5/3, and the one at the end to 0.5.
    const FlashSample samples[] = {
        {{2, 0}, 0.5f, 1.0f},            // two swings: out and back
        {{2, 0}, 1.0f, 0.0f},            // an even count ends on the start
        {{1, 0}, 0.5f, 0.5f},            // one swing is a straight run
        {{5, 0}, 0.4f, 0.0f},            // end of the second swing
        {{3, 0.5f}, 2.0f / 3, 1.0f / 3}, // low points creep up towards the end
        {{3, 0.5f}, 1.0f, 1.0f},         // and the last swing still lands on it
        {{3, -0.5f}, 1.0f, 0.5f},        // high points sink towards the start
        {{3, -0.5f}, 1.0f / 3, 1 - 0.5f / 3},
    };
    for (const FlashSample& s : samples)
        EXPECT_NEAR(evaluate(Ease::Flash, s.t, s.shape), s.expected, 1e-5f)
            << "count " << s.shape.overshoot << " damping " << s.shape.period << " t " << s.t;
}

} // namespace
