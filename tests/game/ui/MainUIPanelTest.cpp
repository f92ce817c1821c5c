/*
 * Operates the main menu through simulated touches and clicks and checks what starts a level, in
 * which order the panels change, and how the mode, coin and other panels return to the menu. The
 * fixture supplies the running game, the recorded events and the calls made to the host. Panels
 * are looked up again after each step, since most steps destroy one panel and open another. Clicks
 * and events act over the following frames, so several tests step frames before they look.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "MenuFixture.h"
#include "core/GameMode.h"
#include "core/LoadMgr.h"
#include "engine/assets/Resources.h"
#include "level/GameRootCtrl_Water.h"
#include "support/TempDir.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/AddCoinUIPanel.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

// --- starting play ---------------------------------------------------------

struct GestureCase {
    const char* name;
    bool phone;
    // The gesture receives the running fixture, so it can touch, press and look up positions
    // although the cases are built before any test runs.
    std::function<void(MenuTest&)> gesture;
    bool starts;
};

// The test library finds this function by the argument's type and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class StartGestureTest : public MenuTest, public testing::WithParamInterface<GestureCase> {};

TEST_P(StartGestureTest, OnlyADragOrADesktopPressOnFreeScreenStartsTheLevel) {
    const GestureCase& c = GetParam();
    // The platform is switched before the gesture, because the same press is judged differently on
    // a phone and on a desktop.
    if (c.phone) engine().app().platform = engine::RuntimePlatform::Android;
    c.gesture(*this);
    EXPECT_EQ(hud() != nullptr, c.starts);
    EXPECT_EQ(menu() == nullptr, c.starts);
    // Checking the event, both panels and the playing flag together catches a level that starts
    // halfway.
    EXPECT_EQ(events.count(EventName::addLevelReset), c.starts ? 1 : 0);
    EXPECT_EQ(Common::Instance().isGame, c.starts);
}

// The two phone cases differ in movement alone: the tap begins and ends on one spot, the drag
// moves 30 pixels. The last press lands on a button, so the desktop rule gives way to what lies
// under the pointer.
INSTANTIATE_TEST_SUITE_P(
    Gestures, StartGestureTest,
    testing::Values(
        GestureCase{"PhoneTapOnTheLevel", true,
                    [](MenuTest& t) {
                        t.touch(t.playArea(), TouchPhase::Began);
                        t.touch(t.playArea(), TouchPhase::Ended);
                        t.frames(3);
                    },
                    false},
        GestureCase{"PhoneDragOnTheLevel", true,
                    [](MenuTest& t) {
                        t.touch(t.playArea(), TouchPhase::Began);
                        t.touch(t.playArea() + Vec2(0, 30), TouchPhase::Moved, {0, 30});
                    },
                    true},
        GestureCase{"DesktopPressOnTheLevel", false, [](MenuTest& t) { t.pressOnPlayArea(); }, true},
        GestureCase{"DesktopPressOnTheModeButton", false,
                    [](MenuTest& t) {
                        const Vec2 at = t.centreOf("Bnt_Pattern");
                        t.frame([&](engine::Input& in) {
                            in.setMousePosition(at);
                            in.setMouseButton(0, true);
                        });
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ADragThatBeginsOnAMenuElementStartsInTheFrameItLeavesEveryElement) {
    engine().app().platform = engine::RuntimePlatform::Android;
    Vec2 at = centreOf("Root_Coin");
    touch(at, TouchPhase::Began);
    for (int i = 0; i < 3; ++i) {
        // Three moves of 8 pixels add up to 24, which still lies on the coin counter, so movement
        // alone must not start the level.
        at += Vec2(8, 0);
        touch(at, TouchPhase::Moved, {8, 0});
        ASSERT_NE(menu(), nullptr) << "started over the coin counter, move " << i;
        EXPECT_EQ(hud(), nullptr);
    }
    // The same touch goes on without being lifted, so leaving the element is what starts the
    // level, once.
    touch(playArea(), TouchPhase::Moved, playArea() - at);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_NE(hud(), nullptr);
    EXPECT_EQ(events.count(EventName::addLevelReset), 1);
}

// Anything under the pointer keeps the level from starting, so the middle of
// the screen must hold nothing that takes it. The bottom quarter holds the
// menu's buttons, above the banner.
TEST_F(MenuTest, TheMiddleOfTheScreenHoldsNothingThatTakesThePointer) {
    const auto& events = engine::EventSystem::current();
    // The grid has 12 rows and 14 columns of points 40 apart, so a smaller element could slip
    // between them. The message reads the first hit, which is fine because the text after a
    // passing expectation is not evaluated and a failing one has at least one hit.
    for (float y = 240; y <= 680; y += 40)
        for (float x = 10; x <= 530; x += 40)
            EXPECT_TRUE(events.raycastAll({x, y}).empty())
                << "\"" << events.raycastAll({x, y}).front().gameObject->name() << "\" at " << x << ", " << y;
}

TEST_F(MenuTest, StartingRaisesAddLevelResetThenOpensTheHudThenClosesTheMenuAndReportsTheStart) {
    record().Gamepass_Sky = 1;
    bool hudWhenMenuWent = false;
    // The witness runs its callback when the menu object is destroyed and notes whether the HUD
    // existed at that moment. Looking afterwards could not tell the order.
    menu()->gameObject().addComponent<DestroyWitness>()->onDestroyed = [&] { hudWhenMenuWent = hud() != nullptr; };
    // Calls made while the game was starting up are dropped, so the reports below belong to this
    // start.
    host->calls.clear();

    pressOnPlayArea();

    ASSERT_EQ(events.heard.size(), 1u);
    EXPECT_EQ(events.heard[0].name, EventName::addLevelReset);
    // The recorder stored which panels were open at the moment of the event: the menu was still
    // there and the HUD was not yet.
    EXPECT_TRUE(events.heard[0].menuOpen);
    EXPECT_FALSE(events.heard[0].hudOpen);
    EXPECT_TRUE(hudWhenMenuWent);
    ASSERT_NE(hud(), nullptr);
    EXPECT_EQ(hud()->transform().parent(), &engine().scene().find("UIPanel")->transform());
    for (bool idle : {Common::Instance().isIdle, Common_Water::Instance().isIdle, Common_PixelBall::Instance().isIdle})
        EXPECT_FALSE(idle);
    const auto reports = host->callsOf("eventLevel");
    ASSERT_EQ(reports.size(), 1u);
    // The level number is the 1 written to the record above, followed by the action and the mode.
    EXPECT_EQ(reports[0].args, (std::vector<RecordingHost::Argument>{1, std::string("start"), std::string("Game_Sky")}));
}

TEST_F(MenuTest, TheMenuShowsIdleNotPlayingInEveryModeWithCoinsLevelsAndKeys) {
    // Each mode has its own pair of flags, and all three must agree whichever mode is current.
    for (auto [idle, game] : {std::pair{Common::Instance().isIdle, Common::Instance().isGame},
                              std::pair{Common_Water::Instance().isIdle, Common_Water::Instance().isGame},
                              std::pair{Common_PixelBall::Instance().isIdle, Common_PixelBall::Instance().isGame}}) {
        EXPECT_TRUE(idle);
        EXPECT_FALSE(game);
    }
    // A second menu, opened with a record in mid-game, shows that record.
    record().Money = 1234;
    record().Gamepass_Sky = 7;
    record().GameKey_Sky = 2;
    // The open menu was filled before the record changed, so it is replaced by a new one.
    engine::destroy(&menu()->gameObject());
    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
    frame();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->CoinNum->text(), "1234");
    const engine::Transform& tips = menu()->Root_LevelTips->transform();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tips.child(i + 1)->child(0)->gameObject().getComponent<engine::Text>()->text(),
                  std::to_string(7 + i));
    const engine::Transform& keys = menu()->Root_Key->transform();
    // With two keys the marks of the first two slots are on and the third is off.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(keys.child(k)->child(0)->gameObject().activeSelf(), k < 2) << "key " << k;
}

// --- the mode panel --------------------------------------------------------

TEST_F(MenuTest, ChoosingTheCurrentModeKeepsTheRootAndAnotherModeRebuildsIt) {
    struct Step {
        const char* choice;
        const char* rootAfter;
        bool sameRoot;
    };
    // Starting from Sky, the first step rebuilds the root, the second picks the mode already in
    // use and keeps it, and the third rebuilds again.
    for (Step s : {Step{"Game_Water", "GameRoot(Clone)", false}, Step{"Game_Water", "GameRoot(Clone)", true},
                   Step{"Game_Sky", "sky_GameRoot(Clone)", false}}) {
        // This handle does not keep the root alive, so it turns empty when the root is destroyed
        // and the check below can tell a kept root from a replaced one.
        const engine::Ref<engine::GameObject> before = GameTaye::GameRoot;
        click("Bnt_Pattern");
        ASSERT_EQ(menu(), nullptr) << "the mode button left the menu open";
        click(s.choice);
        EXPECT_EQ(GameTaye::GamePattern, std::string(s.choice));
        EXPECT_EQ(rootName(), s.rootAfter) << s.choice;
        EXPECT_EQ(GameTaye::GameRoot.get() == before.get(), s.sameRoot) << s.choice;
        EXPECT_EQ(static_cast<bool>(before), s.sameRoot) << "the old root is still there";
        EXPECT_NE(menu(), nullptr) << "no menu after choosing " << s.choice;
        EXPECT_EQ(engine().scene().find("PatternUIPanel(Clone)"), nullptr);
    }
    // Closing (the cross on the dimmed backdrop) goes back to the menu in the
    // same mode.
    click("Bnt_Pattern");
    click("Close");
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(rootName(), "sky_GameRoot(Clone)");
}

// While the mode panel shows, the first levels of the other modes are made
// ahead: the switch to one takes its level in even once the file is gone, and
// so does the menu's rebuild after it; the mode not picked is let go of.
TEST_F(MenuTest, TheModePanelMakesTheOtherModesLevelsAheadAndLetsGoOfTheOneNotPicked) {
    struct Level {
        std::filesystem::path file;
        const char* name;
    };
    TempDir ahead;
    // The paths below the temporary root follow the layout of the game's level files, so a lookup
    // of level 1 finds these. The names make their origin visible later.
    const Level water{ahead.path() / "my_levels/my_water_levels/waterLevel_1.json", "WaterAhead"};
    const Level pixel{ahead.path() / "my_levels/my_pixel_levels/pixelLevel_1.json", "PixelAhead"};
    for (const Level& level : {water, pixel}) {
        std::filesystem::create_directories(level.file.parent_path());
        std::ofstream(level.file) << R"({"name": ")" << level.name << R"("})";
    }
    // The temporary folder comes first, so its two levels win over those of the same path in the
    // other roots, which still supply everything else.
    engine::Resources::setRoots({ahead.path(), ROLLWAY_GENERATED_ASSETS, ROLLWAY_SOURCE_ASSETS});
    // Both records point at level 1, matching the numbers in the file names above.
    record().Gamepass_water = 1;
    record().Gamepass_pixel = 1;

    click("Bnt_Pattern");
    // The files are parsed on another thread, so frames alone might finish too early. A hundred
    // rounds of 2 milliseconds give it about 0.2 seconds.
    for (int i = 0; i < 100; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the parsing thread's turn
    }
    // With the files gone, a level named WaterAhead can come only from the copy made in advance.
    for (const Level& level : {water, pixel}) std::filesystem::remove(level.file);
    click("Game_Water");
    frames(5); // the menu's first frame rebuilds the level

    auto* controller = GameTaye::GameRoot ? GameTaye::GameRoot->getComponent<GameRootCtrl_Water>() : nullptr;
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->_curLevel.get(), nullptr);
    EXPECT_EQ(controller->_curLevel->name(), "WaterAhead(Clone)");
    // Index 0 is level 1. Getting the level from the other roots shows that the prepared pixel
    // level was dropped when water was chosen.
    auto shippedPixel = LoadMgr::Instance().Pixel_Res_Load(0);
    ASSERT_NE(shippedPixel, nullptr);
    EXPECT_NE(shippedPixel->name(), "PixelAhead");
}

TEST_F(MenuTest, TheMenuAsksTheWaterAndPixelLevelsToRebuildOnceOnItsFirstFrame) {
    EXPECT_EQ(events.count(EventName::gameRestarte), 0) << "the Sky menu raised gameRestarte";
    for (const char* mode : {"Game_Water", "Game_Pixel"}) {
        // The list is cleared before the switch, so the count covers the new menu's first frames.
        // Five of them would reveal a request repeated every frame.
        events.heard.clear();
        click("Bnt_Pattern");
        click(mode);
        frames(5);
        EXPECT_EQ(events.count(EventName::gameRestarte), 1) << mode;
    }
}

// --- the other panels ------------------------------------------------------

TEST_F(MenuTest, TheFreeCoinsPanelHidesTheMenuAndBringsBackTheSameOne) {
    record().Money = 40;
    MainUIPanel* shown = menu();
    const std::string coins = shown->CoinNum->text();
    click("Root_Coin");
    auto* freeCoins = engine().scene().findObjectOfType<AddCoinUIPanel>();
    ASSERT_NE(freeCoins, nullptr);
    EXPECT_FALSE(shown->gameObject().activeSelf());
    // The coins panel holds on to the hidden menu, which is how it can show that one again instead
    // of opening a new one.
    EXPECT_EQ(freeCoins->UIPanel.get(), &shown->gameObject());

    freeCoins->Btn_back();
    frame();
    // The pointers are compared, so a new menu with the same contents would fail here.
    EXPECT_EQ(menu(), shown);
    EXPECT_TRUE(shown->gameObject().activeSelf());
    EXPECT_EQ(shown->CoinNum->text(), coins);
}

TEST_F(MenuTest, AButtonWhosePanelIsNotInTheCatalogKeepsTheMenu) {
    // Each button's panel taken out of a copy of the catalog in turn.
    struct Case {
        const char* button;
        PanelTemplate panel;
    };
    const std::shared_ptr<Game_UIPanel> loaded = LoadMgr::Instance().game_UIPanel;
    // The skin and scene buttons open the same panel, so that one is taken out for both.
    for (Case c : {Case{"Root_Coin", &Game_UIPanel::AddCoinUIPanel}, Case{"Btn_Set", &Game_UIPanel::SetUIPanel},
                   Case{"Btn_lottery", &Game_UIPanel::TurntableUIPanel},
                   Case{"Btn_skin", &Game_UIPanel::ShopSkinUIPanel}, Case{"Btn_Scene", &Game_UIPanel::ShopSkinUIPanel},
                   Case{"Bnt_Pattern", &Game_UIPanel::PatternUIPanel}}) {
        // Each round copies the complete catalog anew, so exactly one panel is absent and the gap
        // of the previous round is filled again.
        auto without = std::make_shared<Game_UIPanel>(*loaded);
        (*without).*c.panel = nullptr;
        LoadMgr::Instance().game_UIPanel = without;
        // The count taken before the click shows that nothing was added under the root, not even
        // an empty panel.
        const int children = engine().scene().find("UIPanel")->transform().childCount();
        click(c.button);
        ASSERT_NE(menu(), nullptr) << c.button;
        EXPECT_TRUE(menu()->gameObject().activeSelf()) << c.button;
        EXPECT_EQ(engine().scene().find("UIPanel")->transform().childCount(), children) << c.button;
    }
}

} // namespace
