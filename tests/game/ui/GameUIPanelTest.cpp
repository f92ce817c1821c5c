/*
 * Starts a level from the menu and checks the in-game HUD that opens: level numbers, progress bar,
 * life slots, the reaction to winning and the room left for the SDK's bubble. The tests change the
 * player record or raise an event, then read the resulting texts, sizes and sprites from the
 * panel. Record values that the HUD shows on opening must be set before startIn(), while life and
 * progress changes reach an open HUD through events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "MenuFixture.h"
#include "core/GameMode.h"
#include "core/Game_Image.h"
#include "core/LoadMgr.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/GameUIPanel.h"

namespace {

// The HUD of a level started from the menu, in the mode chosen first.
class HudTest : public MenuTest {
public:
    // Picks the mode through the mode panel if it is not the current one, then presses on the play
    // area. The result is null when no HUD opened, so callers assert on it first.
    GameUIPanel* startIn(const char* mode) {
        if (GameTaye::GamePattern != mode) {
            click("Bnt_Pattern");
            click(mode);
        }
        pressOnPlayArea();
        engine::GameObject* open = hud();
        return open ? open->getComponent<GameUIPanel>() : nullptr;
    }

    // How many life slots show the mode's ball icon of skin s.
    static int slotsShowing(const GameUIPanel& panel, const std::shared_ptr<engine::Sprite>& icon) {
        // Sprites are compared by identity, not by picture, so the icon passed in must be the very
        // object the slots use.
        int n = 0;
        for (int k = 0; k < 5; ++k)
            n += panel.Root_Reset->transform().child(k)->gameObject().getComponent<engine::Image>()->sprite() == icon;
        return n;
    }
};

TEST_F(HudTest, OpensWithTheLevelNumbersAndPlayOnAndFindsItsParts) {
    record().Gamepass_Sky = 7;
    GameUIPanel* panel = startIn("Game_Sky");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Common::Instance().isGame);
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    ASSERT_NE(panel->Slider_Rect.get(), nullptr);
    EXPECT_GT(panel->Slider_Width, 0.0f);
    EXPECT_GT(panel->Slider_Height, 0.0f);
    ASSERT_NE(panel->sprite, nullptr);
    // The labels begin at the second child, hence i + 1, and show four levels in a row: 7, 8, 9
    // and 10.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel->Root_LevelTips->transform().child(i + 1)->child(0)->gameObject().getComponent<engine::Text>()->text(),
                  std::to_string(7 + i));
}

TEST_F(HudTest, ProgressSetsTheFillToThatShareOfTheBarAndIgnoresNegativesAndNaN) {
    GameUIPanel* panel = startIn("Game_Sky");
    ASSERT_NE(panel, nullptr);
    const float width = panel->Slider_Width, height = panel->Slider_Height;
    struct Case {
        float progress;
        float expectedWidth; // of the fill afterwards
    };
    // The order matters: a negative or NaN must leave the width of the case before it. After 0.5
    // the bar stays at half, and after 1.2 it stays at 1.2 times the width, so values above one
    // are not cut off.
    for (Case c : {Case{0.5f, 0.5f * width}, Case{-0.5f, 0.5f * width}, Case{1.2f, 1.2f * width},
                   Case{std::numeric_limits<float>::quiet_NaN(), 1.2f * width}, Case{0.0f, 0.0f}}) {
        EventMgr::Instance().Emit(EventName::updateGameProgress, c.progress);
        EXPECT_FLOAT_EQ(panel->Slider_Rect->size().x, c.expectedWidth) << "progress " << c.progress;
        EXPECT_FLOAT_EQ(panel->Slider_Rect->size().y, height);
    }
}

TEST_F(HudTest, LifeSlotsShowTheSelectedSkinOncePerLifeUpToFive) {
    GameUIPanel* panel = startIn("Game_Sky");
    ASSERT_NE(panel, nullptr);
    const auto& icons = LoadMgr::Instance().game_Image->Game_ImageBalllist_Sky;
    struct Case {
        int hp;
        int skin;
        int filled;
    };
    // With 7 lives five slots are filled and none is left over. With 3 lives and skin 1, three
    // slots show the second icon and two show the panel's own sprite.
    for (Case c : {Case{0, 0, 0}, Case{2, 0, 2}, Case{7, 0, 5}, Case{3, 1, 3}}) {
        record().Hp_Sky = c.hp;
        record().NowplayerSkin_Sky = c.skin;
        // Changing the record alone does not redraw the slots; this event makes the HUD read lives
        // and skin again.
        EventMgr::Instance().Emit(EventName::updateResetBall);
        EXPECT_EQ(slotsShowing(*panel, icons[static_cast<size_t>(c.skin)]), c.filled) << c.hp << " lives";
        EXPECT_EQ(slotsShowing(*panel, panel->sprite), 5 - c.filled) << c.hp << " lives";
    }
}

TEST_F(HudTest, WinningPlaysTheModesWinSoundAndClosesTheHud) {
    struct Case {
        const char* mode;
        const char* sound;
    };
    for (Case c : {Case{"Game_Pixel", "gameWin"}, Case{"Game_Water", "gameWin_Water"}}) {
        ASSERT_NE(startIn(c.mode), nullptr) << c.mode;
        // Sounds from earlier rounds stay in the count, so the test compares against the number
        // before the win.
        const int before = timesPlayed(c.sound);
        EventMgr::Instance().Emit(EventName::gameWin);
        frame();
        EXPECT_EQ(timesPlayed(c.sound), before + 1) << c.mode;
        EXPECT_EQ(hud(), nullptr) << c.mode;
        // Back to the menu for the next mode.
        openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
        frame();
    }
}


// The SDK's "Games" bubble, placed once when the SDK is ready on a phone's
// portrait screen, stays clear of the pause button when the window turns
// landscape or goes full screen.
class HudWithWidgetsTest : public HudTest {
public:
    Json sdkConfig() const override { return {{"show_log_to_console", true}, {"is_more_game", true}}; }
};

TEST_F(HudWithWidgetsTest, TheGamesBubbleKeepsClearOfThePauseButtonOnAnyScreen) {
    ASSERT_NE(startIn("Game_Sky"), nullptr);
    // A missing element is reported by name and yields an empty rectangle, so the remaining checks
    // still run without following a null pointer.
    auto rectOf = [&](const char* name) {
        engine::GameObject* element = engine().scene().find(name);
        auto* rect = element ? element->getComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << name;
        return rect ? rect->screenRect() : engine::Vec4(0.0f);
    };
    struct Screen {
        int width, height;
    };
    // The HUD is opened once, before the loop, so each later size tests the same bubble after a
    // resize rather than a freshly placed one.
    for (Screen screen : {Screen{540, 960}, Screen{1280, 720}, Screen{1920, 1080}, Screen{1100, 600}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        engine().app().screenWidth = screen.width;
        engine().app().screenHeight = screen.height;
        // A frame has to pass for the layout to follow the new size before the rectangles are
        // read.
        frame();
        const engine::Vec4 bubble = rectOf("MoreGames(Clone)");
        const engine::Vec4 pause = rectOf("Btn_pause");
        // Each rectangle is x, y, width, height. Two of them are apart if one ends before the
        // other begins on at least one axis, and touching edges count as apart.
        const bool apart = bubble.x + bubble.z <= pause.x || pause.x + pause.z <= bubble.x ||
                           bubble.y + bubble.w <= pause.y || pause.y + pause.w <= bubble.y;
        EXPECT_TRUE(apart) << "bubble at " << bubble.x << "," << bubble.y << " pause at " << pause.x << ","
                           << pause.y;
        EXPECT_GE(bubble.x, 0);
        EXPECT_LE(bubble.y + bubble.w, screen.height);
    }
}

} // namespace
