/*
 * Pauses a running level through its own buttons and checks what the pause leaves behind. The
 * pause step shared by the tests picks a mode, starts a level and clicks pause; each test then
 * continues, returns to the menu or counts ad requests. The return and ad checks run once for each
 * row of a case table, which carries the expected counts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MenuFixture.h"
#include "core/GameMode.h"

namespace {

// A level in play, in the mode chosen first, then paused.
class PauseTest : public MenuTest {
public:
    // Opens the mode picker only when another mode is set, and forgets the events of starting the
    // level, so later counts begin at the pause. It returns void because ASSERT needs that; a
    // failed ASSERT leaves only this helper, not the calling test.
    void pauseIn(const char* mode) {
        if (GameTaye::GamePattern != mode) {
            click("Bnt_Pattern");
            click(mode);
        }
        pressOnPlayArea();
        ASSERT_NE(hud(), nullptr);
        events.heard.clear();
        click("Btn_pause");
        ASSERT_NE(pausePanel(), nullptr);
    }
};

TEST_F(PauseTest, PausingInWaterClearsOnlyTheSkyFlagAndFreezesTimeUntilContinued) {
    pauseIn("Game_Water");
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    EXPECT_FALSE(Common::Instance().isGame);
    EXPECT_TRUE(Common_Water::Instance().isGame);

    click("Btn_continueGame");
    EXPECT_EQ(pausePanel(), nullptr);
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    EXPECT_TRUE(Common::Instance().isGame);
    EXPECT_TRUE(Common_Water::Instance().isGame);
    EXPECT_NE(hud(), nullptr);
}

struct ReturnCase {
    const char* mode;
    int restarts; // the pause panel's, and in Water and Pixel the menu's
};

// GoogleTest finds this by its name and argument type and prints the mode in failure messages
// instead of raw bytes.
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.mode; }

class ReturnToMenuTest : public PauseTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnToMenuTest, LeavesOnlyTheMenuRunningAndTheLevelRebuilt) {
    pauseIn(GetParam().mode);
    click("Btn_returnMain");
    frames(3);
    EXPECT_EQ(hud(), nullptr);
    EXPECT_EQ(pausePanel(), nullptr);
    EXPECT_NE(menu(), nullptr);
    // Leaving has to undo the frozen time as continuing does, but unlike continuing it keeps
    // isGame false, since no level is in play.
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    EXPECT_FALSE(Common::Instance().isGame);
    // ASSERT rather than EXPECT: with no event heard, front() below would read an empty list.
    ASSERT_EQ(events.count(EventName::gameRestarte), GetParam().restarts);
    // The pause panel raises it once the menu exists.
    EXPECT_TRUE(events.heard.front().menuOpen);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReturnToMenuTest,
                         testing::Values(ReturnCase{"Game_Sky", 1}, ReturnCase{"Game_Pixel", 2}),
                         [](const auto& info) { return std::string(info.param.mode); });

// --- ads -------------------------------------------------------------------

struct AdCase {
    const char* name;
    // Both switches go into the config as the text given here, not as booleans. The case matters:
    // "True" expects 0 interstitials where "true" expects 1.
    const char* pauseSwitch;
    const char* patternSwitch;
    int pauseInterstitials;
    int patternInterstitials;
};

void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }

class PanelAdTest : public PauseTest, public testing::WithParamInterface<AdCase> {
public:
    Json sdkConfig() const override {
        Json config = MenuTest::sdkConfig();
        config["isInterstitial_Pause"] = GetParam().pauseSwitch;
        config["isInterstitial_Pattern"] = GetParam().patternSwitch;
        return config;
    }
};

TEST_P(PanelAdTest, BannersEverywhereAndInterstitialsOnlyWhereSwitchedOnExactly) {
    const AdCase& c = GetParam();
    const std::string menuBanner = "展示Banner广告 #location=0";
    const std::string banner = "展示Banner广告 #location=1";
    const std::string interstitial = "展示插屏广告 #location=2";
    EXPECT_EQ(adRequests(menuBanner), 1);

    sdkLog.clear();
    click("Bnt_Pattern");
    EXPECT_EQ(adRequests(banner), 1);
    EXPECT_EQ(adRequests(interstitial), c.patternInterstitials);
    // With Sky chosen here, pauseIn skips the picker. Opening it again would request its banner
    // once more and make the count below 3 instead of 2.
    click("Game_Sky");

    sdkLog.clear();
    pauseIn("Game_Sky");
    // The HUD's banner, then the pause panel's.
    EXPECT_EQ(adRequests(banner), 2);
    EXPECT_EQ(adRequests(interstitial), c.pauseInterstitials);
}

INSTANTIATE_TEST_SUITE_P(Switches, PanelAdTest,
                         testing::Values(AdCase{"BothOn", "true", "true", 1, 1},
                                         AdCase{"PauseOnly", "true", "false", 1, 0},
                                         AdCase{"PatternOnlyAndPauseNotExactlyTrue", "True", "true", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
