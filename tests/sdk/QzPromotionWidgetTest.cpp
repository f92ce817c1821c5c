/*
 * Runs the cross-promotion icon, the two ad trigger components and the toast against a simulated
 * engine, frame by frame. The promotion tests start the facade on Android and read the outcome
 * from the recording host's calls and the log; the toast tests need just a canvas and look at its
 * children. Time passes only through runFrames, mostly in steps of 0.02 s, so each wait is a frame
 * count. Components are put on an inactive object, given their fields and then activated, because
 * activation is what sets them going.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/QzUtils.h"
#include "sdk/RecommentIcon.h"
#include "sdk/bannerad.h"
#include "sdk/insterad.h"
#include "sdk/support/SdkTest.h"

namespace {

// The SDK on the Android branch, so every ad and event it passes on shows
// as a call on the recording host.
class QzPromotionTest : public SdkTest {
protected:
    // Calls and lines from start-up are cleared, so the exact counts in the tests start from zero.
    void start() {
        useAndroid({{"show_log_to_console", true}, {"banner_refresh_time", 30}});
        startFacade();
        host->calls.clear();
        log.clear();
    }
    // The icon as content builds it: a body with the title and three
    // buttons under the component's object.
    RecommentIcon* makeIcon(const std::string& gameId) {
        engine::GameObject* root = engine().scene().createGameObject("RecommentIcon");
        // Stays inactive until the fields below are filled, so the component first becomes active
        // with its game id, title and references in place.
        root->setActive(false);
        engine::GameObject* body = engine().scene().createGameObject("BackGround", &root->transform());
        engine::GameObject* title = engine().scene().createGameObject("Title", &body->transform());
        auto* text = title->addComponent<engine::Text>();
        for (const char* name : {"BtnClose", "BtnDownLoad", "BtnHideDownLoad"})
            buttons.push_back(
                engine().scene().createGameObject(name, &body->transform())->addComponent<engine::Button>());
        auto* icon = root->addComponent<RecommentIcon>();
        icon->gameId = gameId;
        icon->gameTitle = "Marble Run";
        icon->backGround = engine::Ref<engine::GameObject>(body);
        icon->txtTitle = engine::Ref<engine::Text>(text);
        root->setActive(true);
        return icon;
    }
    // Returns the first match. Each makeIcon call appends three more buttons, so with two icons
    // this finds the one on the older icon.
    engine::Button* button(const char* name) {
        for (engine::Button* b : buttons)
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    // Euler angles may come back in the 0 to 360 range; anything above 180 is turned into its
    // negative equivalent, so 358 becomes -2.
    float bodyTilt(const RecommentIcon& icon) {
        float z = icon.backGround->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    std::vector<engine::Button*> buttons;
};

TEST_F(QzPromotionTest, TheIconWobblesInBurstsOfSixSwingsThenRestsFiveSeconds) {
    start();
    RecommentIcon* icon = makeIcon("wx123");
    EXPECT_EQ(icon->txtTitle->text(), "Marble Run");
    std::vector<float> tilts;
    for (int i = 0; i < 12; ++i) {
        runFrames(1, 0.02f);
        tilts.push_back(icon->tilt());
    }
    // One value per frame, in steps of 2 between -4 and 4. A full swing takes 8 frames, so the 12
    // frames cover one and a half and end level.
    EXPECT_EQ(tilts, (std::vector<float>{-2, -4, -2, 0, 2, 4, 2, 0, -2, -4, -2, 0}));
    EXPECT_NEAR(bodyTilt(*icon), 0, 1e-3f);

    // Five more downward turns end the burst, 8 frames a swing.
    runFrames(8 * 5 - 6, 0.02f);
    ASSERT_FALSE(icon->rotating());
    const float stoppedAt = icon->tilt();
    runFrames(3, 0.02f);
    // Three frames at 2 each can make up 6, and the minimum keeps the expected value from passing
    // level: a stop at -4 gives min(2, 0) = 0.
    EXPECT_EQ(icon->tilt(), std::min(stoppedAt + 6, 0.0f)) << "back to level in steps of 2";
    runFrames(235, 0.02f); // 4.8 s into the rest
    EXPECT_FALSE(icon->rotating());
    runFrames(10, 0.02f); // past 5 s of game time
    EXPECT_TRUE(icon->rotating());
    runFrames(1, 0.02f);
    EXPECT_GT(icon->tilt(), 0) << "the next burst starts upward";
}

TEST_F(QzPromotionTest, CloseHidesTheIconUntilItsObjectIsEnabledAgain) {
    start();
    RecommentIcon* icon = makeIcon("wx123");
    button("BtnClose")->onClick.invoke();
    // The button hides the body and leaves the component's own object active, which is why that
    // object can be switched off and on below to bring the body back.
    EXPECT_FALSE(icon->backGround->activeSelf());
    icon->gameObject().setActive(false);
    icon->gameObject().setActive(true);
    EXPECT_TRUE(icon->backGround->activeSelf());
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(QzPromotionTest, DownloadReportsAndJumpsOnlyWithAGameId) {
    start();
    // With an empty id the click is still logged, but no event reaches the host.
    makeIcon("");
    button("BtnDownLoad")->onClick.invoke();
    EXPECT_TRUE(log.contains("点击了互推"));
    EXPECT_TRUE(log.contains("未设置跳转小游戏的appID"));
    EXPECT_TRUE(host->callsOf("eventWithName").empty());

    log.clear();
    makeIcon("wx123");
    // button() would return the first icon's button here, so the last one added is taken.
    buttons.back()->onClick.invoke(); // BtnHideDownLoad of the second icon
    ASSERT_EQ(host->callsOf("eventWithName").size(), 1u);
    EXPECT_EQ(std::get<std::string>(host->callsOf("eventWithName")[0].args[0]), "点击了互推");
    EXPECT_TRUE(log.contains("[QzCommon]:跳转到小游戏 #gameId：wx123"));
}

TEST_F(QzPromotionTest, TriggersShowTheirAdWhileTheirObjectIsEnabled) {
    start();
    engine::GameObject* panel = engine().scene().createGameObject("Panel");
    // Both components get their pos while the panel is inactive; activating it is what makes them
    // show their ads, with pos already set.
    panel->setActive(false);
    panel->addComponent<bannerad>()->pos = 1;
    panel->addComponent<insterad>()->pos = 2;
    panel->setActive(true);
    ASSERT_EQ(host->callsOf("showBanner").size(), 1u);
    // The host receives the banner's parameters as JSON text, so the location is looked for as a
    // fragment of the first argument.
    EXPECT_NE(std::get<std::string>(host->callsOf("showBanner")[0].args[0]).find("\"location\":1"),
              std::string::npos);
    EXPECT_EQ(host->callsOf("showInterstitial").size(), 1u);

    panel->setActive(false);
    EXPECT_EQ(host->callsOf("hideBanner").size(), 1u);
    EXPECT_EQ(host->callsOf("showInterstitial").size(), 1u) << "nothing when disabled";
    // 3000 frames of 0.02 s are 60 s, twice the 30 that start() gives as banner_refresh_time.
    runFrames(3000, 0.02f); // a minute: no refresh once hidden
    EXPECT_EQ(host->callsOf("showBanner").size(), 1u);
    panel->setActive(true);
    EXPECT_EQ(host->callsOf("showBanner").size(), 2u);
}

class QzToastTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        canvas = engine().scene().createGameObject("Canvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>();
    }
    // Keeps the order of the canvas's children, in which the older toast comes first, and leaves
    // out those being destroyed.
    std::vector<engine::GameObject*> toasts() {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : canvas->transform().children())
            if (child->gameObject().name() == "QzToast" && !child->gameObject().isDestroying())
                out.push_back(&child->gameObject());
        return out;
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(QzToastTest, EachToastShowsItsTextAndGoesThreeSecondsAfterItsOwnStart) {
    QzUtils::showMsg("看视频领取奖励");
    runFrames(50, 0.02f); // 1 s
    QzUtils::showMsg("second");
    ASSERT_EQ(toasts().size(), 2u);
    const engine::GameObject* first = toasts()[0];
    EXPECT_EQ(first->transform().localPosition(), engine::Vec3(0));
    // The text is on the toast's first child, while the size checked below belongs to the toast
    // itself.
    const auto* text = first->transform().child(0)->gameObject().getComponent<engine::Text>();
    EXPECT_EQ(text->text(), "看视频领取奖励");
    EXPECT_EQ(text->fontSize(), 45);
    EXPECT_FLOAT_EQ(first->getComponent<engine::RectTransform>()->sizeDelta().y, 80);
    EXPECT_FLOAT_EQ(first->getComponent<engine::RectTransform>()->sizeDelta().x,
                    canvas->getComponent<engine::Canvas>()->size().x);

    // The first toast is now 151 frames old, or 3.02 s; the second, made 50 frames later, is at
    // 2.02 s and has to remain.
    runFrames(101, 0.02f); // 3 s after the first
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->transform().child(0)->gameObject().getComponent<engine::Text>()->text(), "second");
    runFrames(50, 0.02f);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(QzToastTest, NothingWhenAdsAreOff) {
    QzUtils::openAd = false;
    QzUtils::showMsg("hidden");
    // The switch is static and would outlast this test, so it is turned back on.
    QzUtils::openAd = true;
    EXPECT_TRUE(toasts().empty());
}

} // namespace
