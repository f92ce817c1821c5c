#include <gtest/gtest.h>

#include "core/GameMode.h"
#include "support/CleanGameState.h"

namespace {

// Every test of the game program starts from a clean mode and play state.
// (The player record belongs to each test's own engine and data folder.)
class CleanGameStateListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetGameState(); }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new CleanGameStateListener);
    return true;
}();

void expectCleanStart() {
    EXPECT_TRUE(installed);
    EXPECT_EQ(GameTaye::GamePattern, "");
    EXPECT_FALSE(Common_Water::Instance().isGame);
    EXPECT_FALSE(Common::Instance().isIdle);
}

// The two run in this order; each leaves a Water run behind for the other.
TEST(CleanGameState, AFirstTestStartsWithNoModeAndNoRun) {
    expectCleanStart();
    GameTaye::GamePattern = GameMode::Water;
    Common_Water::Instance().isGame = true;
    Common::Instance().isIdle = true;
}

TEST(CleanGameState, TheNextTestStartsCleanToo) {
    expectCleanStart();
    GameTaye::GamePattern = GameMode::Water;
    Common_Water::Instance().isGame = true;
}

} // namespace
