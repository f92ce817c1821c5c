/*
 * Checks that both vector parsers read the same text to the same value, and pins the level count
 * of each mode and the resting camera offset.
 */
#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/Common_Water.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    std::string text;
    engine::Vec3 expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the text of a failing case instead
// of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StChangeV3Test : public testing::TestWithParam<TextCase> {};

TEST_P(StChangeV3Test, ReadsTheVectorBackFromItsText) {
    const TextCase& c = GetParam();
    EXPECT_EQ(Common::StChangeV3(c.text), c.expected);
    EXPECT_EQ(Common_PixelBall::StChangeV3(c.text), c.expected);
}

// Blanks and a plus sign are accepted and a fourth number is ignored. Each part fails alone: in
// "(x, 2.0, 1.0.0)" the 2 survives, while "1.0.0" gives 0 rather than 1.
INSTANTIATE_TEST_SUITE_P(Texts, StChangeV3Test,
                         testing::Values(TextCase{"(1.5, -2.0, 3.0)", {1.5f, -2.0f, 3.0f}},
                                         TextCase{"(-12.3, 0.0, 104.7)", {-12.3f, 0.0f, 104.7f}},
                                         TextCase{"( 4 ,  +5.5,-6 )", {4.0f, 5.5f, -6.0f}},
                                         TextCase{"(1.0, 2.0, 3.0, 9.0)", {1.0f, 2.0f, 3.0f}},
                                         // Damaged texts leave the unreadable parts at 0.
                                         TextCase{"(1.5, 2.5)", {1.5f, 2.5f, 0.0f}},
                                         TextCase{"(x, 2.0, 1.0.0)", {0.0f, 2.0f, 0.0f}},
                                         TextCase{"", {0.0f, 0.0f, 0.0f}}));

TEST(CommonTest, EachModeHasItsLevelCountAndThePixelCameraRest) {
    EXPECT_EQ(Common::Instance().maxLevelNum, 50);
    EXPECT_EQ(Common_Water::Instance().maxLevelNum, 23);
    EXPECT_EQ(Common_PixelBall::Instance().maxLevelNum, 53);
    EXPECT_EQ(Common_PixelBall::Instance().cameraStartPos, engine::Vec3(0.0f, 2.0f, -3.5f));
}

} // namespace
