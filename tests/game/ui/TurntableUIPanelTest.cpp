#include <array>
#include <cmath>
#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/RewardPanelFixture.h"
#include "ui/PanelOpener.h"
#include "ui/PanelRandom.h"
#include "ui/TurntableUIPanel.h"

namespace {

using engine::Transform;

class TurntableTest : public RewardPanelTest {
protected:
    TurntableTest() {
        engine.subsystem<engine::TweenManager>().setRandomSeed(3);
        record().Money = 50;
        wheel = openPanelAs<TurntableUIPanel>(&Game_UIPanel::TurntableUIPanel, "UIPanel", "TurntableUIPanel");
        frame();
    }
    Transform* part(const char* name) { return wheel->transform().find(name); }
    bool buttonsShown() {
        return part("Btn_start")->gameObject().activeSelf() && part("Btn_close")->gameObject().activeSelf();
    }
    float angle() { return wheel->Root_Turntable->transform().localEulerAngles().z; }
    // The segment whose prize text sits highest on the screen, under the
    // pointer.
    int segmentUnderPointer() {
        int best = -1;
        float top = -1e9f;
        for (int i = 0; i < 8; ++i) {
            auto* rect = wheel->Root_Turntable->transform().child(i)->gameObject().getComponent<engine::RectTransform>();
            const engine::Vec4 r = rect->screenRect();
            const float y = r.y + r.w / 2; // screen origin at the bottom
            if (y > top) top = y, best = i;
        }
        return best;
    }
    // Presses spin and answers the video with success.
    void spin() {
        press(part("Btn_start"));
        answerVideo(true);
    }

    TurntableUIPanel* wheel = nullptr;
};

TEST(TurntableSpinTest, TurnsForwardTenTimesAndLessThanOneMoreFromWhereverTheWheelIs) {
    struct Case {
        float from;
        int segment;
        float to;
    };
    // -(45 k + 22) modulo 360, at least 3600 degrees on.
    for (const Case& c : {Case{0, 7, -3937}, Case{0, 0, -3622}, Case{-3937, 0, -7582}, Case{23, 0, -3622},
                          Case{-22, 0, -3622}, Case{100, 4, -3802}}) {
        const float to = TurntableUIPanel::spinTarget(c.from, c.segment, 45);
        EXPECT_FLOAT_EQ(to, c.to) << "from " << c.from << " to segment " << c.segment;
        EXPECT_GE(c.from - to, 3600.0f);
        EXPECT_LT(c.from - to, 3960.0f);
    }
}

TEST_F(TurntableTest, EachSegmentShowsItsPrizeAndEveryPrizeIsEquallyLikely) {
    const std::array<const char*, 8> labels{"+100", "+500", "+200", "+800", "+300", "+1000", "+600", "+2000"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(textOf(wheel->Root_Turntable->transform().child(i)->find("num")), labels[static_cast<std::size_t>(i)]);
    EXPECT_EQ(wheel->_rewardAngle, 45);
    // The draw the wheel makes, seeded: 8000 spins land about 1000 times on
    // each segment, whatever its prize (mean 5500 / 8 = 687.5 coins).
    engine.subsystem<engine::TweenManager>().setRandomSeed(11);
    std::array<int, 8> hits{};
    long paid = 0;
    for (int i = 0; i < 8000; ++i) {
        const int segment = randomInt(0, 7);
        ++hits[static_cast<std::size_t>(segment)];
        paid += wheel->TurntableNum[static_cast<std::size_t>(segment)];
    }
    for (int h : hits) EXPECT_NEAR(h, 1000, 120);
    EXPECT_NEAR(static_cast<double>(paid) / 8000, 687.5, 25);
}

TEST_F(TurntableTest, ASpinTurnsTenTimesInFiveSecondsStopsUnderThePointerAndPaysThatPrize) {
    spin();
    EXPECT_FALSE(buttonsShown());
    EXPECT_EQ(plays("turntable"), 1);
    const int prize = wheel->TurntableNum[static_cast<std::size_t>(wheel->rewardIndex)];
    // The turn lasts 5 s (how far it goes is spinTarget's, tested above)
    // and ends on the winning segment's angle.
    frames(297);
    EXPECT_FALSE(buttonsShown()) << "stopped before 5 s";
    frames(5);
    EXPECT_TRUE(buttonsShown());
    const float landing = std::fmod(angle() + 45 * wheel->rewardIndex + 22 + 3600, 360.0f);
    EXPECT_TRUE(landing < 0.1f || landing > 359.9f) << angle();
    EXPECT_EQ(segmentUnderPointer(), wheel->rewardIndex);
    EXPECT_EQ(countOpen(uiPanel, "CoinTweenUIPanel"), 1);

    // The coins fly and the counter counts; Money is saved once they land.
    EXPECT_EQ(record().Money, 50);
    for (int i = 0; i < 180 && countOpen(uiPanel, "CoinTweenUIPanel"); ++i) frame();
    EXPECT_EQ(record().Money, 50 + prize);
    EXPECT_EQ(stored("Money"), 50 + prize);
    frames(60);
    EXPECT_EQ(textOf(wheel->Root_CoinText.get() ? &wheel->Root_CoinText->transform() : nullptr),
              std::to_string(50 + prize));
}

// The first prize's coins still fly when the second spin starts: their
// landing must not cut the new turn short.
TEST_F(TurntableTest, SpinningAgainWhileTheCoinsFlyStillEndsTheTurnAndPaysBothPrizes) {
    spin();
    seconds(5.1f);
    const int first = wheel->TurntableNum[static_cast<std::size_t>(wheel->rewardIndex)];
    ASSERT_TRUE(buttonsShown());
    spin();
    const int second = wheel->TurntableNum[static_cast<std::size_t>(wheel->rewardIndex)];
    seconds(2.5f); // the first coins have landed
    EXPECT_EQ(record().Money, 50 + first);
    seconds(3);
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(segmentUnderPointer(), wheel->rewardIndex);
    seconds(2.5f);
    EXPECT_EQ(record().Money, 50 + first + second);
    EXPECT_EQ(stored("Money"), 50 + first + second);
}

TEST_F(TurntableTest, AFailedVideoBringsTheButtonsBackAndChangesNothingElse) {
    const float before = angle();
    press(part("Btn_start"));
    EXPECT_FALSE(buttonsShown());
    answerVideo(false);
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(countOpen(uiPanel, "TipsUIPanel"), 1);
    seconds(1);
    EXPECT_EQ(angle(), before);
    EXPECT_EQ(record().Money, 50);
    EXPECT_EQ(plays("turntable"), 0);
}

} // namespace
