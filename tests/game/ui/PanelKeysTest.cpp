#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/ui/Image.h"

namespace {

// The shipped game played from the keyboard: Esc and Enter on its panels.
class PanelKeysTest : public MenuTest {
public:
    void press(int key) {
        frame([key](engine::Input& in) { in.setKey(key, true); });
        frame([key](engine::Input& in) { in.setKey(key, false); });
    }
    engine::GameObject* open(const char* panel) { return engine().scene().find(panel); }
    // A raycast target drawn over the named element's middle, `part` of its
    // size, as a widget or an ad over a panel.
    void cover(const char* name, float part) {
        auto* target = engine().scene().find(name)->getComponent<engine::RectTransform>();
        engine::GameObject* over = engine().scene().createGameObject("Cover", target->transform().parent());
        auto* rect = over->addComponent<engine::RectTransform>();
        rect->setAnchorMin(target->anchorMin());
        rect->setAnchorMax(target->anchorMax());
        rect->setAnchoredPosition(target->anchoredPosition());
        rect->setSize(target->size() * part);
        over->addComponent<engine::Image>();
    }
};

TEST_F(PanelKeysTest, EscPausesARunAndEscOrEnterResumesIt) {
    press(engine::key::Escape); // on the main menu Esc has nothing to close
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(pausePanel(), nullptr);

    pressOnPlayArea();
    ASSERT_NE(hud(), nullptr);
    for (int resume : {engine::key::Escape, engine::key::Return}) {
        press(engine::key::Escape);
        ASSERT_NE(pausePanel(), nullptr);
        EXPECT_EQ(engine().time().timeScale, 0.0f);
        EXPECT_FALSE(Common::Instance().isGame);

        // The pause panel lies over the HUD, so its resume takes the key.
        press(resume);
        EXPECT_EQ(pausePanel(), nullptr);
        EXPECT_EQ(engine().time().timeScale, 1.0f);
        EXPECT_TRUE(Common::Instance().isGame);
        EXPECT_NE(hud(), nullptr);
    }
}

// Esc reaches a button only where a click could: not through what covers
// it whole, but past a widget over a part of it.
TEST_F(PanelKeysTest, WhatCoversAButtonWholeHoldsItsKeyBack) {
    pressOnPlayArea();
    cover("Btn_pause", 1.2f);
    press(engine::key::Escape);
    EXPECT_EQ(pausePanel(), nullptr);

    engine::destroy(engine().scene().find("Cover"));
    cover("Btn_pause", 0.4f);
    press(engine::key::Escape);
    EXPECT_NE(pausePanel(), nullptr);
}

TEST_F(PanelKeysTest, EscOnTheWinPanelTakesTheFiftyAndGoesOn) {
    pressOnPlayArea();
    const int level = record().Gamepass_Sky;
    EventMgr::Instance().Emit(EventName::gameWin);
    for (int i = 0; i < 120 && !open("GameWinUIPanel(Clone)"); ++i) frame();
    ASSERT_NE(open("GameWinUIPanel(Clone)"), nullptr);
    frame();
    press(engine::key::Escape);
    EXPECT_EQ(record().Gamepass_Sky, level + 1);
    EXPECT_EQ(host->callsOf("showVideo").size(), 0u);
}

TEST_F(PanelKeysTest, OnTheLosePanelEnterAsksForTheReviveAndEscGivesUp) {
    pressOnPlayArea();
    record().Hp_Sky = 0;
    EventMgr::Instance().Emit(EventName::ballDie);
    frames(2);
    ASSERT_NE(open("GameLoseUIPanel(Clone)"), nullptr);

    press(engine::key::Return);
    EXPECT_EQ(host->callsOf("showVideo").size(), 1u);
    press(engine::key::Escape);
    frames(2);
    EXPECT_EQ(open("GameLoseUIPanel(Clone)"), nullptr);
    EXPECT_NE(menu(), nullptr);
}

} // namespace
