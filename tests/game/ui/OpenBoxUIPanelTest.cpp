/*
 * Plays the chest panel as a player would, in Sky and in Pixel mode, and compares the coins, keys
 * and skins it hands out with both the live record and the saved one. open() gives three keys,
 * saves them and opens the panel; the tests then press chests and run frames until the turn is
 * paid. Expected sums are read from the panel's own award array before the turn ends, so they hold
 * whatever the draw was. ChestMode carries what differs between the modes, letting one test body
 * serve both.
 */
#include <set>
#include <string>

#include "core/GameMode.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardPanelFixture.h"
#include "ui/GameWinUIPanel.h"
#include "ui/OpenBoxUIPanel.h"
#include "ui/PanelOpener.h"

namespace {

using engine::Transform;

// The chest of one mode: its keys and skins in the record.
struct ChestMode {
    const char* pattern;
    // Pointers to members and plain functions, so a case can name a field of the record before any
    // record exists.
    int PlayerDataMgr::*keys;
    bool (*skinOwned)(PlayerDataMgr&, int);
    void (*ownSkins)(PlayerDataMgr&, int upTo);
};

void PrintTo(const ChestMode& m, std::ostream* os) { *os << m.pattern; }

// The member pointer is a template argument, so each instantiation is an ordinary function that
// fits ChestMode's function pointers.
template <auto Skins> bool owned(PlayerDataMgr& r, int i) { return (r.*Skins)[static_cast<std::size_t>(i)]; }
template <auto Skins> void own(PlayerDataMgr& r, int upTo) {
    // upTo is excluded: 5 marks skins 0 to 4.
    for (int i = 0; i < upTo; ++i) (r.*Skins)[static_cast<std::size_t>(i)] = true;
}

const ChestMode kSky{GameMode::Sky, &PlayerDataMgr::GameKey_Sky, owned<&PlayerDataMgr::PlayerSkin_Sky>,
                     own<&PlayerDataMgr::PlayerSkin_Sky>};
const ChestMode kPixel{GameMode::Pixel, &PlayerDataMgr::GameKey_pixel, owned<&PlayerDataMgr::PlayerSkin_pixel>,
                       own<&PlayerDataMgr::PlayerSkin_pixel>};

class OpenBoxTest : public RewardPanelTest, public testing::WithParamInterface<ChestMode> {
protected:
    OpenBoxTest() {
        // A fixed seed makes the draw repeatable, and 100 coins are the base of the sums below.
        engine.subsystem<engine::TweenManager>().setRandomSeed(7);
        record().Money = 100;
    }
    const ChestMode& mode() const { return GetParam(); }
    int& keys() { return record().*mode().keys; }
    void open() {
        // Mode and keys are set before the panel opens, so it starts with them; saving gives
        // stored() the count of 3 to compare with later.
        GameTaye::GamePattern = mode().pattern;
        keys() = 3;
        record().SaveGame_Data(); // as the key pickup does
        chest = openPanelAs<OpenBoxUIPanel>(&Game_UIPanel::OpenBoxUIPanel, "UIPanel", "OpenBoxUIPanel");
        ASSERT_NE(chest, nullptr);
        // The panel can destroy itself, after which chest dangles; chestRef tells when that has
        // happened.
        chestRef = chest;
        frame();
    }
    // box(i) and award(i) belong together: the same index under two parents.
    Transform* box(int i) { return chest->Root_Box->transform().child(i); }
    Transform* award(int i) { return chest->Root_award->transform().child(i); }
    bool shown(const char* name) {
        Transform* part = chest->transform().find(name);
        // A part that does not exist counts as not shown.
        return part && part->gameObject().activeSelf();
    }
    std::string counter() { return textOf(chest->Root_Coin->transform().child(0)); }
    void openChests(std::set<int> which) {
        // A set is walked in ascending order and holds no chest twice.
        for (int i : which) press(box(i));
    }
    // Runs until the turn has been paid and the buttons are back (or the
    // panel has gone).
    void untilPaid() {
        // chestRef is tested before shown(), which reads through chest. After 240 frames the loop
        // gives up without failing, leaving that to the caller's checks.
        for (int i = 0; i < 240 && chestRef && !shown("Btn_close"); ++i) frame();
    }

    OpenBoxUIPanel* chest = nullptr;
    engine::Ref<OpenBoxUIPanel> chestRef;
};

TEST_P(OpenBoxTest, NineChestsHoldOneSkinAndCoinsAndATurnOpensThreeForAKeyEach) {
    open();
    EXPECT_FALSE(shown("Btn_VideoGet"));
    EXPECT_FALSE(shown("Btn_close"));
    EXPECT_EQ(counter(), "100");
    // One chest holds the first skin not owned (skin 1 for a new player).
    int skins = 0;
    const auto& images = *LoadMgr::Instance().game_Image;
    // The modes keep their ball pictures in separate lists, so the expected icon comes from the
    // current mode's.
    const auto& icons = std::string(mode().pattern) == GameMode::Sky ? images.Game_ImageBalllist_Sky
                                                                     : images.Game_ImageBalllist_Pixel;
    for (int i = 0; i < 9; ++i) {
        const bool ball = award(i)->child(0)->gameObject().activeSelf();
        // An award shows either the ball, child 0, or the coins, child 1, but not both and not
        // neither.
        EXPECT_NE(ball, award(i)->child(1)->gameObject().activeSelf()) << "chest " << i;
        if (ball) {
            ++skins;
            EXPECT_EQ(i, chest->awardballIndex);
            EXPECT_EQ(award(i)->child(0)->gameObject().getComponent<engine::Image>()->sprite(), icons[1]);
            continue;
        }
        const int coins = chest->awardArr[static_cast<std::size_t>(i)];
        EXPECT_EQ(coins % 10, 0);
        EXPECT_GE(coins, 10);
        EXPECT_LE(coins, 290);
        EXPECT_EQ(textOf(award(i)->find("Coin/num")), std::to_string(coins));
    }
    EXPECT_EQ(skins, 1);
    EXPECT_EQ(chest->configIndex, 1);

    // Four presses on closed chests: the fourth opens nothing.
    std::set<int> opened;
    // Takes the first three chests without the skin, so that the turn pays coins alone and skin 1
    // stays unowned. With the skin in chest 1 this opens 0, 2 and 3, and the fourth press below
    // goes to 4.
    for (int i = 0; opened.size() < 3; ++i)
        if (i != chest->awardballIndex) opened.insert(i);
    int found = 0;
    for (int i : opened) found += chest->awardArr[static_cast<std::size_t>(i)];
    openChests(opened);
    int fourth = 0;
    while (opened.count(fourth) || fourth == chest->awardballIndex) ++fourth;
    press(box(fourth));
    EXPECT_FALSE(chest->boxArr[static_cast<std::size_t>(fourth)]);
    EXPECT_EQ(keys(), 0);
    // The sum is known as soon as the chests are pressed; the record's money is checked only after
    // the pay-out.
    EXPECT_EQ(chest->outCoin, found);

    untilPaid();
    EXPECT_EQ(record().Money, 100 + found);
    EXPECT_EQ(stored("Money"), 100 + found);
    EXPECT_EQ(stored(std::string(mode().pattern) == GameMode::Sky ? "GameKey_Sky" : "GameKey_pixel"), 0);
    EXPECT_EQ(counter(), std::to_string(100 + found));
    EXPECT_TRUE(shown("Btn_VideoGet"));
    EXPECT_TRUE(shown("Btn_close"));
    // Found amounts of 200 and more read red; the closed chests stay shut.
    for (int i : opened) {
        auto* text = award(i)->find("Coin/num")->gameObject().getComponent<engine::Text>();
        // Comparing two booleans tests both directions: 200 and more must be red, and less must
        // not be.
        EXPECT_EQ(text->color().x > 0.9f && text->color().y < 0.5f, chest->awardArr[static_cast<std::size_t>(i)] >= 200) << "chest " << i;
    }
    EXPECT_FALSE(box(fourth)->gameObject().getComponent<engine::Button>()->interactable());

    // The video: three keys and a second turn, after which the panel closes
    // by itself and the win panel opens.
    press(chest->transform().find("Btn_VideoGet"));
    answerVideo(true);
    EXPECT_EQ(keys(), 3);
    EXPECT_FALSE(chest->OpenBox_bool);
    EXPECT_TRUE(box(fourth)->gameObject().getComponent<engine::Button>()->interactable());
    // The next three unopened chests, this time with the skin's allowed: after 0, 2 and 3 these
    // are 1, 4 and 5.
    std::set<int> second;
    for (int i = 0; second.size() < 3; ++i)
        if (!opened.count(i)) second.insert(i);
    int more = 0;
    for (int i : second) more += chest->awardArr[static_cast<std::size_t>(i)];
    const int bigAward = chest->awardballIndex; // the panel goes once the turn is over
    openChests(second);
    EXPECT_EQ(keys(), 0);
    // Waits for the panel itself to go rather than for the buttons, which untilPaid() would stop
    // at.
    for (int i = 0; i < 240 && chestRef; ++i) frame();
    frame();
    EXPECT_FALSE(chestRef);
    EXPECT_EQ(countOpen(uiPanel, "GameWinUIPanel"), 1);
    EXPECT_EQ(record().Money, 100 + found + more);
    EXPECT_EQ(stored("Money"), 100 + found + more);
    // Whether the skin was won depends on the draw: the second turn reaches its chest if that is
    // among 0 to 5, and misses it at 6 to 8. The equality covers both outcomes.
    EXPECT_EQ(mode().skinOwned(record(), 1), second.count(bigAward) == 1);
}

TEST_P(OpenBoxTest, WithEverySkinOwnedTheBigAwardIsAThousandCoins) {
    // Done before open(), since the panel has settled its award by the time it is up; a
    // configIndex of -1 then stands for no skin left to give.
    mode().ownSkins(record(), 5);
    open();
    EXPECT_EQ(chest->configIndex, -1);
    const int big = chest->awardballIndex;
    EXPECT_FALSE(award(big)->child(0)->gameObject().activeSelf());
    EXPECT_EQ(textOf(award(big)->find("Coin/num")), "1000");
    std::set<int> opened{big};
    // Starts from the big award and fills up from 0; inserting it again changes nothing. With big
    // at 1 the set becomes 0, 1 and 2.
    for (int i = 0; opened.size() < 3; ++i) opened.insert(i);
    int found = 0;
    for (int i : opened) found += chest->awardArr[static_cast<std::size_t>(i)];
    openChests(opened);
    untilPaid();
    // The least possible sum: 1000 for the big award and 10 for each of two others.
    EXPECT_GE(found, 1000 + 20);
    EXPECT_EQ(record().Money, 100 + found);
}

// Keys spent and coins found are saved together: quitting in the middle of a
// turn keeps both as they were before it.
TEST_P(OpenBoxTest, TheBigAwardIsSavedWithTheTurnsKeysAndCoins) {
    open();
    const int big = chest->awardballIndex;
    // Picks a chest other than the big one; the third press below differs from both. With big at 0
    // the order is 1, 0, 2, and with big at 2 it is 0, 2, 3.
    press(box(big == 0 ? 1 : 0));
    press(box(big));
    seconds(1.2f); // both revealed, the turn not over
    const char* keyName = std::string(mode().pattern) == GameMode::Sky ? "GameKey_Sky" : "GameKey_pixel";
    // Two chests are open, yet the saved count is still 3: it changes only when the turn is
    // complete.
    EXPECT_EQ(stored(keyName), 3);
    press(box(big == 2 ? 3 : 2));
    untilPaid();
    EXPECT_EQ(stored(keyName), 0);
    EXPECT_EQ(stored("Money"), record().Money);
    EXPECT_TRUE(mode().skinOwned(record(), 1));
    // Each skin is saved under its own name, the list's name followed by the index.
    EXPECT_EQ(stored(std::string(mode().pattern) == GameMode::Sky ? "PlayerSkin_Sky1" : "PlayerSkin_pixel1"), 1);
}

TEST_P(OpenBoxTest, ClosingAfterTheFirstTurnOpensTheWinPanelAndKeepsLeftoverKeys) {
    open();
    // Changed after open(), so only the live record has four keys; the saved count is still 3.
    keys() = 4; // a turn still opens three
    openChests({0, 1, 2});
    untilPaid();
    EXPECT_EQ(keys(), 1);
    press(chest->transform().find("Btn_close"));
    frame();
    EXPECT_FALSE(chestRef);
    EXPECT_EQ(countOpen(uiPanel, "GameWinUIPanel"), 1);
    // Closing neither spends nor clears the key left over from the turn.
    EXPECT_EQ(keys(), 1);
}

// The pattern becomes part of the test's name, so it must be unique among the cases and made of
// characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Modes, OpenBoxTest, testing::Values(kSky, kPixel),
                         [](const auto& info) { return std::string(info.param.pattern); });

} // namespace
