/*
 * Pins down the conventions of the engine's rotation, angle and interpolation helpers by calling
 * them with fixed inputs and comparing the results within small tolerances. Euler angles are
 * checked twice: a parameterised suite turns angles into a rotation and back, and plain tests
 * apply rotations to the named axis vectors to fix the sign and the order of the turns. The other
 * tests cover look rotations, angles between vectors and between rotations, stepping, slerps and
 * wrapping, with degenerate inputs such as zero vectors beside the ordinary ones. Angles are in
 * degrees, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Math.h"

using namespace engine;

namespace {

// The two triples differ when the input lies outside 0 to 360 or when the same rotation has
// another triple that the read-back prefers, so (-30, 370, 0) comes back as (330, 10, 0).
struct EulerCase {
    Vec3 set;
    Vec3 readBack;
};

// GoogleTest finds this by argument lookup and prints the case through it when a check fails,
// instead of dumping raw bytes.
std::ostream& operator<<(std::ostream& os, const EulerCase& c) {
    return os << "(" << c.set.x << ", " << c.set.y << ", " << c.set.z << ") -> (" << c.readBack.x << ", "
              << c.readBack.y << ", " << c.readBack.z << ")";
}

class EulerReadBackTest : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBackTest, ReadsBackInZeroTo360) {
    const EulerCase& c = GetParam();
    const Vec3 read = math::eulerAngles(math::euler(c.set));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(read[axis], 0.0f) << "axis " << axis;
        // The bound is strict because a full turn must read as 0. The comparison below is a plain
        // difference without wrapping, so 359.9999 would fail where 0 is expected.
        EXPECT_LT(read[axis], 360.0f) << "axis " << axis;
        EXPECT_NEAR(read[axis], c.readBack[axis], 1e-3f) << "axis " << axis;
    }
    // And the angles read back make the same rotation.
    EXPECT_LT(math::angle(math::euler(read), math::euler(c.set)), 0.01f);
}

// At pitch 90 the roll is subtracted from the yaw: (90, 30, 20) reads back yaw 30 - 20 = 10, and
// (90, 0, 45) gives -45, which wraps to 315. At pitch -90 it is added: 10 + 20 = 30.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerReadBackTest,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{90, 0, 0}, {90, 0, 0}},
                    EulerCase{{0, 90, 0}, {0, 90, 0}}, EulerCase{{0, 0, 90}, {0, 0, 90}},
                    EulerCase{{30, 45, 60}, {30, 45, 60}}, EulerCase{{-30, 370, 0}, {330, 10, 0}},
                    EulerCase{{10, -20, -30}, {10, 340, 330}}, EulerCase{{0, 0, -90}, {0, 0, 270}},
                    EulerCase{{0, 720, 0}, {0, 0, 0}}, EulerCase{{45, 180, 0}, {45, 180, 0}},
                    // Past the pole, pitch folds back and yaw and roll turn half way round.
                    EulerCase{{100, 0, 0}, {80, 180, 180}}, EulerCase{{180, 0, 0}, {0, 180, 180}},
                    // Gimbal lock: with pitch at +-90 roll and yaw turn about the same axis,
                    // and the read-back puts the whole turn into yaw.
                    EulerCase{{90, 45, 0}, {90, 45, 0}}, EulerCase{{90, 0, 45}, {90, 315, 0}},
                    EulerCase{{90, 30, 20}, {90, 10, 0}}, EulerCase{{-90, 10, 20}, {270, 30, 0}},
                    EulerCase{{270, 0, 0}, {270, 0, 0}}));

TEST(MathTest, EulerAxesTurnTheLeftHandedWay) {
    // Yaw turns forward to the right, pitch turns it down, roll turns right to up.
    EXPECT_TRUE(math::approximately(math::euler(0, 90, 0) * math::kForward, math::kRight));
    EXPECT_TRUE(math::approximately(math::euler(90, 0, 0) * math::kForward, math::kDown));
    EXPECT_TRUE(math::approximately(math::euler(0, 0, 90) * math::kRight, math::kUp));
}

// The inputs are picked so that another order gives another vector. With yaw before pitch, (90,
// 90, 0) would send forward to right, and pitch would leave it there instead of turning it down.
TEST(MathTest, EulerAppliesZThenXThenY) {
    // Pitch first, then yaw: forward points down and stays down.
    EXPECT_TRUE(math::approximately(math::euler(90, 90, 0) * math::kForward, math::kDown));
    // Roll first (right becomes up), then yaw leaves up alone.
    EXPECT_TRUE(math::approximately(math::euler(0, 90, 90) * math::kRight, math::kUp));
    // Roll first, then pitch: right becomes up, then pitch turns up to forward.
    EXPECT_TRUE(math::approximately(math::euler(90, 0, 90) * math::kRight, math::kForward));
}

TEST(MathTest, LookRotationFacesTheDirectionWithUpKept) {
    // The length of 3 shows that the direction need not be normalized.
    const Quat q = math::lookRotation(Vec3(3, 0, 0));
    EXPECT_TRUE(math::approximately(q * math::kForward, math::kRight));
    EXPECT_TRUE(math::approximately(q * math::kUp, math::kUp));
    EXPECT_LT(math::angle(math::lookRotation(math::kForward), math::identity()), 0.01f);

    // The second argument replaces the default up. It is perpendicular to forward here, so the
    // result can match it exactly.
    const Quat tilted = math::lookRotation(math::kForward, math::kRight);
    EXPECT_TRUE(math::approximately(tilted * math::kUp, math::kRight));

    const Vec3 dir = math::normalized(Vec3(1, -2, 3));
    const Quat slanted = math::lookRotation(dir);
    EXPECT_TRUE(math::approximately(slanted * math::kForward, dir));
    // A slanted view cannot keep up exactly, so what must hold is that the right axis stays
    // horizontal.
    EXPECT_NEAR(glm::dot(slanted * math::kRight, math::kUp), 0, 1e-5f); // no roll
}

TEST(MathTest, LookRotationAlongUpOrZeroStaysValid) {
    // Looking along up leaves the roll undetermined, so only the forward axis and the unit length
    // are checked. A zero direction has to give the identity.
    const Quat up = math::lookRotation(math::kUp);
    EXPECT_TRUE(math::approximately(up * math::kForward, math::kUp));
    EXPECT_NEAR(glm::length(up), 1, 1e-5f);
    EXPECT_LT(math::angle(math::lookRotation(Vec3(0)), math::identity()), 0.01f);
}

// The axis affects only the sign. Positive is the way euler() turns about that axis: forward to
// right about up is +90, like yaw 90.
struct AngleCase {
    Vec3 from, to, axis;
    float unsignedAngle, signedAngle;
};

TEST(MathTest, UnsignedAndSignedAngles) {
    // Exactly opposite vectors have no natural sign, and the table fixes it as +180. A zero vector
    // has to give 0 and not NaN.
    const AngleCase cases[] = {
        {math::kForward, math::kRight, math::kUp, 90, 90},
        {math::kForward, math::kLeft, math::kUp, 90, -90},
        {math::kForward, Vec3(1, 0, 1), math::kUp, 45, 45},
        {math::kForward, Vec3(-1, 0, -1), math::kUp, 135, -135},
        {math::kForward, math::kBack, math::kUp, 180, 180},
        {Vec3(2, 0, 0), Vec3(5, 0, 0), math::kUp, 0, 0},
        {math::kForward, math::kDown, math::kRight, 90, 90},
        {Vec3(0), math::kRight, math::kUp, 0, 0},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(math::angle(c.from, c.to), c.unsignedAngle, 1e-3f);
        EXPECT_NEAR(math::signedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f);
    }
}

TEST(MathTest, AngleBetweenRotations) {
    EXPECT_NEAR(math::angle(math::euler(0, 10, 0), math::euler(0, 350, 0)), 20, 1e-2f);
    // A quaternion and its negation are the same rotation, so the angle has to ignore the sign of
    // the dot product.
    EXPECT_NEAR(math::angle(math::euler(0, 90, 0), -math::euler(0, 90, 0)), 0, 1e-3f);
    EXPECT_NEAR(math::angle(math::identity(), math::euler(180, 0, 0)), 180, 1e-2f);
}

TEST(MathTest, MoveTowardsStepsAndStopsOnTheTarget) {
    EXPECT_TRUE(math::approximately(math::moveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0)));
    // The distance is 5, so a step of 2.5 covers half of it and lands on (1.5, 2, 0).
    EXPECT_TRUE(math::approximately(math::moveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2, 0)));
    // The target is only about 1.73 away. A step that would pass it must return the target itself,
    // hence the exact comparison.
    EXPECT_EQ(math::moveTowards(Vec3(0), Vec3(1, 1, 1), 5), Vec3(1, 1, 1));
    // With no distance left there is no direction to normalize, and the result must not become
    // NaN.
    EXPECT_EQ(math::moveTowards(Vec3(2), Vec3(2), 1), Vec3(2));
    EXPECT_EQ(math::moveTowards(5.0f, 2.0f, 1.0f), 4.0f);
    EXPECT_EQ(math::moveTowards(5.0f, 2.0f, 9.0f), 2.0f);
    EXPECT_EQ(math::moveTowards(-1.0f, 1.0f, 0.5f), -0.5f);
}

TEST(MathTest, RotationSlerpTakesTheShortWayAndClamps) {
    const Quat half = math::slerp(math::identity(), math::euler(0, 90, 0), 0.5f);
    EXPECT_LT(math::angle(half, math::euler(0, 45, 0)), 0.01f);
    // The far-sign twin of the target gives the same way round.
    const Quat twin = math::slerp(math::identity(), -math::euler(0, 90, 0), 0.5f);
    EXPECT_LT(math::angle(twin, math::euler(0, 45, 0)), 0.01f);
    // 350 to 10 goes through 0, not through 180.
    const Quat across = math::slerp(math::euler(0, 350, 0), math::euler(0, 10, 0), 0.5f);
    EXPECT_LT(math::angle(across, math::identity()), 0.01f);
    // A factor of 2 is clamped to 1, while the unclamped version below goes on to 1.5 * 90 = 135.
    EXPECT_LT(math::angle(math::slerp(math::identity(), math::euler(0, 90, 0), 2), math::euler(0, 90, 0)),
              0.01f);
    const Quat beyond = math::slerpUnclamped(math::identity(), math::euler(0, 90, 0), 1.5f);
    EXPECT_LT(math::angle(beyond, math::euler(0, 135, 0)), 0.01f);
}

TEST(MathTest, VectorSlerpTurnsDirectionAndBlendsLength) {
    // The length runs evenly from 2 to 4 and is 3 half way. A plain lerp would give (1, 0, 2),
    // about 2.24 long and off the middle direction.
    const Vec3 mid = math::slerp(Vec3(2, 0, 0), Vec3(0, 0, 4), 0.5f);
    EXPECT_NEAR(glm::length(mid), 3, 1e-4f);
    EXPECT_TRUE(math::approximately(math::normalized(mid), math::normalized(Vec3(1, 0, 1))));
    // Opposite directions still turn, through some perpendicular.
    const Vec3 turned = math::slerp(math::kRight, math::kLeft, 0.5f);
    EXPECT_NEAR(glm::length(turned), 1, 1e-4f);
    EXPECT_NEAR(glm::dot(turned, math::kRight), 0, 1e-4f);
}

TEST(MathTest, AngleWrapping) {
    EXPECT_FLOAT_EQ(math::repeatDegrees(-30), 330);
    EXPECT_FLOAT_EQ(math::repeatDegrees(720), 0);
    // Adding 360 to such a tiny negative number rounds to 360 in float, which is outside the
    // range, so the wrap has to bring it to 0.
    EXPECT_FLOAT_EQ(math::repeatDegrees(-1e-7f), 0);
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::deltaAngle(10, 350), -20);
    // Half way may come out as 0 or 360, so the result is wrapped before it is compared.
    EXPECT_FLOAT_EQ(math::repeatDegrees(math::lerpAngle(350, 10, 0.5f)), 0);
}

} // namespace
