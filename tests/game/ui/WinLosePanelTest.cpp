/*
 * Plays the win and lose panels the way a player would, through button presses, video answers and
 * passing frames, and checks what reaches the player's record, the saved values and the other
 * panels. Each fixture fills the record in its constructor, because the panels read it once they
 * are opened. A raw pointer gives access to the open panel, while an engine::Ref beside it turns
 * false when the panel is destroyed; anything read through the pointer has to come before that.
 * Payouts spread over frames, so the tests look at the state both during the coin animation and
 * after the panel has closed.
 */
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/EventName.h"
#include "core/GameMode.h"
#include "engine/ui/Image.h"
#include "game/ui/RewardPanelFixture.h"
#include "ui/GameLoseUIPanel.h"
#include "ui/GameUIPanel.h"
#include "ui/GameWinUIPanel.h"
#include "ui/ModeRecord.h"
#include "ui/PanelOpener.h"
#include "ui/TipsUIPanel.h"

namespace {

using engine::Transform;

class WinPanelTest : public RewardPanelTest {
protected:
    WinPanelTest() {
        // The sums below start from these values: closing gives 100 + 50 = 150 coins and moves
        // level 7 to 8.
        record().Money = 100;
        record().Gamepass_Sky = 7;
    }
    GameWinUIPanel* open() {
        win = openPanelAs<GameWinUIPanel>(&Game_UIPanel::GameWinUIPanel, "UIPanel", "GameWinUIPanel");
        // ASSERT cannot be used in a function that returns a value, so this only records the
        // failure; callers assert on the result before they go on. winRef is not set here: a test
        // that waits for the panel to close has to set it first, or untilClosed stops at once.
        EXPECT_NE(win, nullptr);
        return win;
    }
    // Goes through win unchecked, so it is for use between a successful open() and the panel's
    // end.
    Transform* part(const char* path) { return win->transform().find(path); }
    // The label of "Btn_VideoGet" that is shown, or -1.
    int shownLabel() {
        Transform* video = part("Btn_VideoGet");
        // Ends as -1 for no label, the index for exactly one, and -2 for two or more, so a
        // comparison with an index also fails when labels overlap.
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (video->child(i)->gameObject().activeSelf()) shown = shown == -1 ? i : -2;
        return shown;
    }
    std::string rewardText() { return textOf(win->Text_getCoin ? &win->Text_getCoin->transform() : nullptr); }
    std::string counterText() { return textOf(part("Root_Coin/CoinNum")); }
    // Runs until the panel has closed (and a little more).
    void untilClosed() {
        // Gives up after 240 frames, so a panel that never closes fails the checks that follow
        // instead of hanging the run. The two extra frames let whatever opens on closing appear.
        for (int i = 0; i < 240 && winRef; ++i) frame();
        frames(2);
    }

    GameWinUIPanel* win = nullptr;
    engine::Ref<GameWinUIPanel> winRef;
};

TEST_F(WinPanelTest, ArrowVisitsItsStopsInTurnWithTheirMultipliersAndLabels) {
    ASSERT_NE(open(), nullptr);
    frame();
    // The first slide is already on its way to position 3; the reward still
    // reads the plain 50 until it arrives.
    EXPECT_EQ(win->arrowsIndex, 3);
    EXPECT_EQ(win->arrowsMultiple, 3);
    EXPECT_EQ(shownLabel(), 1);
    EXPECT_EQ(rewardText(), "50");

    struct Stop {
        float x;
        int multiple, label;
        std::string reward;
    };
    // The label shown is the one of the multiple paid (0: x2, 1: x3, 2: x5).
    const std::vector<Stop> expected{{115, 3, 1, "150"}, {230, 2, 0, "100"}, {115, 3, 1, "150"},
                                     {0, 5, 2, "250"},   {-115, 3, 1, "150"}, {-230, 2, 0, "100"},
                                     {-115, 3, 1, "150"}};
    // Each arrival rewrites the reward, and no two stops in a row pay the same.
    std::vector<Stop> seen;
    std::string last = rewardText();
    // 240 frames for seven arrivals leave about 34 for each. A sweep that is slower or stuck ends
    // the loop early and shows up in the size check.
    for (int i = 0; i < 60 * 4 && seen.size() < expected.size(); ++i) {
        frame();
        // Sampling only in the frame where the text changes catches the arrow on its stop, before
        // the next slide carries it off.
        if (rewardText() == last) continue;
        last = rewardText();
        seen.push_back({win->arrows->localPosition().x, win->arrowsMultiple, shownLabel(), last});
    }
    // Has to be fatal, since the loop below indexes both lists by the expected size.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(seen[i].x, expected[i].x, 0.01f) << "stop " << i;
        EXPECT_EQ(seen[i].multiple, expected[i].multiple) << "stop " << i;
        EXPECT_EQ(seen[i].label, expected[i].label) << "stop " << i;
        EXPECT_EQ(seen[i].reward, expected[i].reward) << "stop " << i;
    }
}

TEST_F(WinPanelTest, ClosingPaysFiftyAdvancesOneLevelAndSavesTheLevelFirstAndTheCoinsAtTheEnd) {
    ASSERT_NE(open(), nullptr);
    winRef = win;
    frame();
    EXPECT_EQ(textOf(part("Root_Level/LevelNum")), "7");
    EXPECT_EQ(counterText(), "100");

    press(part("Btn_Close"));
    // The level is in the record and in the store as soon as the button is pressed, whereas the
    // coins follow only when the animation ends.
    EXPECT_EQ(record().Gamepass_Sky, 8);
    EXPECT_EQ(stored("Gamepass_Sky"), 8);
    EXPECT_EQ(record().Money, 100);
    // With both payout buttons gone, the reward cannot be claimed a second time while the coins
    // fly.
    for (const char* hidden : {"Btn_VideoGet", "Btn_Close", "Root_CoinMultiple"})
        EXPECT_FALSE(part(hidden)->gameObject().activeSelf()) << hidden;
    EXPECT_EQ(countOpen(uiPanel, "CoinTweenUIPanel"), 1);

    // The coins are on their way: nothing paid or saved yet.
    seconds(0.4f);
    EXPECT_EQ(record().Money, 100);
    // Compared with the paid sum, not with 100: the fixture put the starting 100 into the record
    // only, so the store need not hold it.
    EXPECT_NE(stored("Money"), 150);

    untilClosed();
    EXPECT_FALSE(winRef);
    EXPECT_EQ(record().Money, 150);
    EXPECT_EQ(stored("Money"), 150);
    EXPECT_EQ(record().Gamepass_Sky, 8);
    EXPECT_EQ(countOpen(uiPanel, "CoinTweenUIPanel"), 0);
    EXPECT_EQ(countOpen(uiPanel, "MainUIPanel"), 1);
}

TEST_F(WinPanelTest, AVideoAtTimesFiveCountsUpInFiveStepsOfFiftyAndPays250) {
    ASSERT_NE(open(), nullptr);
    winRef = win;
    frame();
    // Five is the fourth stop of the sweep, so the test waits for it, again within a limit of 240
    // frames.
    for (int i = 0; i < 60 * 4 && win->arrowsMultiple != 5; ++i) frame();
    ASSERT_EQ(win->arrowsMultiple, 5);
    press(part("Btn_VideoGet"));
    ASSERT_EQ(videosAsked(), 1);
    answerVideo(true);
    EXPECT_EQ(win->getCoinNum, 250);
    EXPECT_EQ(rewardText(), "250");
    EXPECT_EQ(record().Gamepass_Sky, 8);

    std::vector<std::string> counts{counterText()};
    // winRef is tested before each read because counterText() goes through the panel, which may
    // have been destroyed in the frame just run.
    for (int i = 0; i < 240 && winRef; ++i) {
        if (counterText() != counts.back()) counts.push_back(counterText());
        frame();
    }
    // The last step may be the finish's own total when the coins land first.
    ASSERT_GE(counts.size(), 3u);
    // Together with the check on the last entry this allows exactly six values, 100 to 350: 100 +
    // 50 * 5 = 350. A skipped or doubled step breaks the row.
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], std::to_string(100 + 50 * i));
    EXPECT_EQ(counts.back(), "350");
    EXPECT_EQ(record().Money, 350);
    EXPECT_EQ(stored("Money"), 350);
}

// The button already reads x3 while the arrow slides to its first stop.
TEST_F(WinPanelTest, AVideoInTheFirstHalfSecondPaysTimesThreeAndShowsItsNotice) {
    ASSERT_NE(open(), nullptr);
    winRef = win;
    // Ten frames end within the first slide, when the reward text still reads the plain 50. The
    // payout must follow the multiple on the button: 50 * 3 = 150, and 100 + 150 = 250 coins at
    // the end.
    frames(10);
    EXPECT_EQ(shownLabel(), 1);
    press(part("Btn_VideoGet"));
    answerVideo(true);
    EXPECT_EQ(win->getCoinNum, 150);
    auto* notice = uiPanel->transform().find("TipsUIPanel(Clone)");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->gameObject().getComponent<TipsUIPanel>()->_Nogold->sprite(),
              LoadMgr::Instance().game_Image->YesAdvertising);
    untilClosed();
    EXPECT_EQ(record().Money, 250);
}

TEST_F(WinPanelTest, AFailedVideoLeavesTheArrowSweepingAndTheRewardAsItWas) {
    ASSERT_NE(open(), nullptr);
    winRef = win;
    frames(10);
    press(part("Btn_VideoGet"));
    answerVideo(false);
    // The multiple is applied only by a successful video; closing afterwards still pays the plain
    // 50.
    EXPECT_EQ(win->getCoinNum, 50);
    EXPECT_EQ(record().Gamepass_Sky, 7);
    EXPECT_TRUE(part("Btn_Close")->gameObject().activeSelf());
    auto* notice = uiPanel->transform().find("TipsUIPanel(Clone)");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->gameObject().getComponent<TipsUIPanel>()->_Nogold->sprite(),
              LoadMgr::Instance().game_Image->NowAdvertising);
    // The index has to change within 0.6 s, which shows that the sweep goes on after the failed
    // video.
    const int before = win->arrowsIndex;
    seconds(0.6f);
    EXPECT_NE(win->arrowsIndex, before);

    press(part("Btn_Close"));
    untilClosed();
    EXPECT_EQ(record().Money, 150);
}

TEST_F(WinPanelTest, AVideoAnsweredAfterClosingPaysNothingMore) {
    ASSERT_NE(open(), nullptr);
    winRef = win;
    frames(10);
    press(part("Btn_VideoGet"));
    press(part("Btn_Close"));
    answerVideo(true);
    untilClosed();
    // A second payout from the late answer would show here as a level above 8 or as more than 150
    // coins.
    EXPECT_EQ(record().Gamepass_Sky, 8);
    EXPECT_EQ(record().Money, 150);
    EXPECT_EQ(countOpen(uiPanel, "CoinTweenUIPanel"), 0);
}

TEST_F(WinPanelTest, WinAndFailAreReportedWithTheLevelBeforeAnyChange) {
    ASSERT_NE(open(), nullptr);
    // Switched after the win panel is open, so its report still names Sky and level 7, while the
    // lose panel reports Pixel and level 12. No button is pressed: opening alone sends the report.
    GameTaye::GamePattern = GameMode::Pixel;
    record().Gamepass_pixel = 12;
    openPanel(&Game_UIPanel::GameLoseUIPanel, "UIPanel", "GameLoseUIPanel");
    frame();
    const auto reports = host->callsOf("eventLevel");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].args, (std::vector<RecordingHost::Argument>{7, std::string("complete"), std::string("Game_Sky")}));
    EXPECT_EQ(reports[1].args, (std::vector<RecordingHost::Argument>{12, std::string("fail"), std::string("Game_Pixel")}));
}

// Key rows of both panels: the mode's keys, none in Water.
struct KeyRowCase {
    const char* mode;
    int keys;
    bool rowShown;
    // Left empty when the row is hidden; the test then never indexes it.
    std::vector<bool> keyShown;
};

// Found by googletest through the argument's namespace, so it must stay beside KeyRowCase. It
// makes a failing case readable by name.
void PrintTo(const KeyRowCase& c, std::ostream* os) { *os << c.mode << " with " << c.keys << " keys"; }

class KeyRowTest : public RewardPanelTest, public testing::WithParamInterface<KeyRowCase> {};

TEST_P(KeyRowTest, ShowsTheModesKeys) {
    const KeyRowCase& c = GetParam();
    GameTaye::GamePattern = c.mode;
    // Both counters are cleared first, so a panel that reads the other mode's keys shows none and
    // fails.
    record().GameKey_Sky = record().GameKey_pixel = 0;
    // Current() goes by the pattern set above. A mode without keys has a null pointer here, and
    // then there is nothing to write.
    if (int* keys = ModeRecord::Current().GameKey) *keys = c.keys;
    const std::vector<std::pair<PanelTemplate, const char*>> panels{
        {&Game_UIPanel::GameWinUIPanel, "GameWinUIPanel"}, {&Game_UIPanel::GameLoseUIPanel, "GameLoseUIPanel"}};
    for (const auto& [panel, behaviour] : panels) {
        engine::GameObject* opened = openPanel(panel, "UIPanel", behaviour);
        ASSERT_NE(opened, nullptr);
        frame();
        Transform* row = opened->transform().find("Root_Key");
        EXPECT_EQ(row->gameObject().activeSelf(), c.rowShown) << behaviour;
        for (int k = 0; k < 3 && c.rowShown; ++k)
            EXPECT_EQ(row->child(k)->child(0)->gameObject().activeSelf(), c.keyShown[static_cast<std::size_t>(k)])
                << behaviour << " slot " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyRowTest,
                         testing::Values(KeyRowCase{"Game_Sky", 2, true, {true, true, false}},
                                         KeyRowCase{"Game_Pixel", 3, true, {true, true, true}},
                                         KeyRowCase{"Game_Pixel", 0, true, {false, false, false}},
                                         KeyRowCase{"Game_Water", 0, false, {}}));

class LosePanelTest : public RewardPanelTest {
protected:
    LosePanelTest() {
        record().Money = 100;
        record().Gamepass_Sky = 7;
        record().Hp_Sky = 0;
    }
    // Unlike the win fixture, this one also sets the Ref, so each test can check at once whether
    // the panel is still there.
    GameLoseUIPanel* open(const char* parent = "Canvas") {
        lose = openPanelAs<GameLoseUIPanel>(&Game_UIPanel::GameLoseUIPanel, parent, "GameLoseUIPanel");
        EXPECT_NE(lose, nullptr);
        loseRef = lose;
        return lose;
    }
    Transform* part(const char* path) { return lose->transform().find(path); }

    GameLoseUIPanel* lose = nullptr;
    engine::Ref<GameLoseUIPanel> loseRef;
};

// Counts an event and whether the main menu was open when it came.
struct Heard {
    const char* name;
    int count = 0;
    bool menuOpen = false;
    explicit Heard(const char* event) : name(event) {
        // Registers the address of this object, so a Heard must stay where it was made until its
        // destructor takes the pair out.
        EventMgr::Instance().AddListener(name, event_handler(this, &Heard::on));
    }
    ~Heard() { EventMgr::Instance().RemoveListener(name, event_handler(this, &Heard::on)); }
    void on(const std::string&, const EventData&) {
        ++count;
        // Looked up while the event is being handled, so it records the order of things. A further
        // event overwrites it; the count tells whether there was one.
        menuOpen = engine::scene().find("Canvas/UIPanel/MainUIPanel(Clone)") != nullptr;
    }
};

TEST_F(LosePanelTest, OpensOverTheGameInPlaceOfTheHud) {
    // A bare object with the right name is enough to stand for the HUD, which is cleared away by
    // that name.
    engine::scene().createGameObject("GameUIPanel", &uiPanel->transform());
    ASSERT_NE(open(), nullptr);
    frame();
    EXPECT_EQ(engine::scene().find("GameUIPanel"), nullptr);
    EXPECT_EQ(textOf(part("Root_Money/MainCoinNum")), "100");
    EXPECT_EQ(textOf(part("Root_Level/LevelBadge/LevelNum")), "7");
}

TEST_F(LosePanelTest, GivingUpKeepsTheLevelAndRestartsOnceTheMenuIsOpen) {
    Heard restart(EventName::gameRestarte);
    ASSERT_NE(open(), nullptr);
    frame();
    press(part("Btn_Close"));
    frames(2);
    EXPECT_FALSE(loseRef);
    EXPECT_EQ(restart.count, 1);
    // Proves that the menu came first and the restart second, which a look after the fact could
    // not.
    EXPECT_TRUE(restart.menuOpen);
    EXPECT_EQ(record().Gamepass_Sky, 7);
    EXPECT_EQ(record().Hp_Sky, 0);
}

TEST_F(LosePanelTest, AFailedReviveLeavesThePanelAndTheLives) {
    Heard died(EventName::ballDie);
    ASSERT_NE(open(), nullptr);
    frame();
    press(part("Btn_VideoGet"));
    answerVideo(false);
    frame();
    EXPECT_TRUE(loseRef);
    // In a successful revive "ballDie" follows and costs a life, so it must not be heard after a
    // failed one.
    EXPECT_EQ(died.count, 0);
    EXPECT_EQ(record().Hp_Sky, 0);
    EXPECT_NE(uiPanel->transform().find("TipsUIPanel(Clone)"), nullptr);
}

TEST_F(LosePanelTest, TheFreeCoinsDetourHidesThePanelAndBringsItBack) {
    ASSERT_NE(open(), nullptr);
    frame();
    press(part("Root_Coin"));
    // Hidden but not destroyed, so the same panel can return with its state; loseRef below
    // confirms it.
    EXPECT_FALSE(lose->gameObject().activeSelf());
    Transform* freeCoins = uiPanel->transform().find("AddCoinUIPanel(Clone)");
    ASSERT_NE(freeCoins, nullptr);
    frame();
    press(freeCoins->find("Btn_blxx"));
    frame();
    EXPECT_TRUE(loseRef);
    EXPECT_TRUE(lose->gameObject().activeSelf());
    EXPECT_EQ(uiPanel->transform().find("AddCoinUIPanel(Clone)"), nullptr);
}

// The whole revive: the Sky level controller opens the panel on a death
// without lives, the video brings a fresh HUD and five lives, and the
// controller's "ballDie" takes one of them.
TEST_F(LosePanelTest, AReviveLeavesFourLivesAndTheNewHudShowsFourSlots) {
    GameMode::SwitchMode(GameMode::Sky);
    frames(2);
    // Gives the opened copy the plain name, under which the HUD is looked up when the lose panel
    // replaces it.
    openPanel(&Game_UIPanel::GameUIPanel, "UIPanel", "GameUIPanel")->setName("GameUIPanel");
    frames(2);
    EventMgr::Instance().Emit(EventName::ballDie);
    frame();
    Transform* panel = canvas->transform().find("GameLoseUIPanel(Clone)");
    ASSERT_NE(panel, nullptr);
    // The controller opened this panel, not open(), so the fixture's pointers are set by hand
    // before part() is used.
    lose = panel->gameObject().getComponent<GameLoseUIPanel>();
    loseRef = lose;
    frame();
    EXPECT_EQ(engine::scene().find("Canvas/UIPanel/GameUIPanel"), nullptr);

    press(part("Btn_VideoGet"));
    answerVideo(true);
    frames(2);
    EXPECT_FALSE(loseRef);
    // The video gives five lives and the death that follows takes one: 5 - 1 = 4.
    EXPECT_EQ(record().Hp_Sky, 4);
    EXPECT_EQ(stored("Hp_Sky"), 4);
    engine::GameObject* hud = engine::scene().find("Canvas/UIPanel/GameUIPanel");
    ASSERT_NE(hud, nullptr);
    auto* hudPanel = hud->getComponent<GameUIPanel>();
    ASSERT_NE(hudPanel, nullptr);
    int filled = 0;
    for (Transform* slot : hudPanel->Root_Reset->transform().children())
        filled += slot->gameObject().getComponent<engine::Image>()->sprite() != hudPanel->sprite;
    EXPECT_EQ(filled, 4);
    EXPECT_TRUE(Common::Instance().isGame);
}

} // namespace
