/*
 * Checks two short-lived panels of the game by running frames and watching what they show and when
 * they disappear. The coin flight is followed frame by frame, comparing sounds with coin
 * positions. The notices share one parameterized test, which looks shortly before and shortly
 * after the expected end. Both hold an engine Ref beside the raw pointer, because the panels
 * destroy themselves and the pointer must not be used after that.
 */
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/ui/RewardPanelFixture.h"
#include "ui/CoinTweenUIPanel.h"
#include "ui/PanelOpener.h"
#include "ui/TipsUIPanel.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// --- flying coins -----------------------------------------------------------

class FlyingCoinsNoticeTest : public RewardPanelTest {
protected:
    CoinTweenUIPanel* openFlight() {
        auto* flight = openPanelAs<CoinTweenUIPanel>(&Game_UIPanel::CoinTweenUIPanel, "UIPanel", "CoinTweenUIPanel");
        EXPECT_NE(flight, nullptr);
        if (flight) flight->StartInfo();
        return flight;
    }
    static std::vector<Vec3> coinPositions(const CoinTweenUIPanel& flight) {
        std::vector<Vec3> at;
        for (const engine::Transform* coin : flight.CoinRoot->children()) at.push_back(coin->localPosition());
        return at;
    }
    static int coinsAt(const CoinTweenUIPanel& flight, Vec2 point) {
        int n = 0;
        // Adds one for each exact match, without tolerance: a coin counts only once it sits
        // precisely on the point.
        for (const Vec3& at : coinPositions(flight)) n += at == Vec3(point.x, point.y, 0);
        return n;
    }
};

TEST_F(FlyingCoinsNoticeTest, TenCoinsBurstThenEachLandsOnTheCounterWithOneClink) {
    CoinTweenUIPanel* flight = openFlight();
    ASSERT_NE(flight, nullptr);
    ASSERT_EQ(flight->childCount, 10);
    const engine::Ref<CoinTweenUIPanel> alive(flight);
    const Vec2 from{-120, 300}, counter{310, 830};

    int setOffs = 0, finishes = 0;
    // Starting at -1 keeps a callback that never ran from passing as one that heard no clinks.
    int clinksAtSetOff = -1, clinksAtFinish = -1;
    std::vector<Vec3> burst, landed;
    // The first callback comes at the end of the flight, the second at its start. Both copy the
    // positions at once, since the panel is gone by the time they are checked.
    flight->coinTweenStart(
        from, counter,
        [&] {
            ++finishes;
            clinksAtFinish = plays("addCoin");
            landed = coinPositions(*flight);
        },
        [&] {
            ++setOffs;
            clinksAtSetOff = plays("addCoin");
            burst = coinPositions(*flight);
        });
    // Before any frame runs, the coins are stacked on the starting point.
    for (const Vec3& at : coinPositions(*flight)) EXPECT_EQ(at, Vec3(from.x, from.y, 0));

    // Every clink is a coin landing on the counter, in the frame it lands.
    for (int i = 0; i < 180 && alive; ++i) {
        frame();
        // The frame just run may have closed the panel, so the Ref is asked again before flight is
        // read. The 180 frames allow three seconds.
        if (alive) {
            EXPECT_EQ(plays("addCoin"), coinsAt(*flight, counter)) << "frame " << i;
        }
    }
    EXPECT_FALSE(alive) << "the panel did not close after the last coin";

    EXPECT_EQ(setOffs, 1);
    EXPECT_EQ(clinksAtSetOff, 0) << "a coin clinked before the flight";
    ASSERT_EQ(burst.size(), 10u);
    for (const Vec3& at : burst) {
        // The burst may scatter each coin by up to 200 on either axis: from -120, 300 that is x
        // -320 to 80 and y 100 to 500.
        EXPECT_LE(std::abs(at.x - from.x), 200.0f);
        EXPECT_LE(std::abs(at.y - from.y), 200.0f);
    }
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(clinksAtFinish, 10);
    EXPECT_EQ(plays("addCoin"), 10);
    ASSERT_EQ(landed.size(), 10u);
    for (const Vec3& at : landed) EXPECT_EQ(at, Vec3(counter.x, counter.y, 0));
}

// --- notices ----------------------------------------------------------------

struct NoticeCase {
    const char* name;
    const char* key;
    int templateType;           // the notice's type before StartInfo
    float lifetime;             // seconds of game time it stays up
    std::optional<float> rise;  // the local y "TipsImg" rises to, if it rises
    bool onNogold;              // the picture shows under "Nogold"
};

// Lets googletest print the case by name in its messages.
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class TipsNoticeTest : public RewardPanelTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(TipsNoticeTest, StaysUpForItsTimeAndThenIsGone) {
    const NoticeCase& c = GetParam();
    auto* notice = openPanelAs<TipsUIPanel>(&Game_UIPanel::TipsUIPanel, "UIPanel", "TipsUIPanel");
    ASSERT_NE(notice, nullptr);
    // Set before StartInfo because a key it does not know leaves this type in charge: NoSuchKey
    // rises with type 1 and stays still with type 3.
    notice->type = c.templateType;
    notice->StartInfo(c.key);
    const engine::Ref<TipsUIPanel> alive(notice);
    // Just one of the two pictures may be active, whichever the key calls for.
    EXPECT_EQ(notice->Nogold->activeSelf(), c.onNogold);
    EXPECT_EQ(notice->_TipsImg->activeSelf(), !c.onNogold);
    const float startY = notice->_TipsImg->transform().localPosition().y;

    // Adding 0.5 rounds to the nearest frame, so a quotient just under 30 does not become 29. A
    // lifetime of 0.5 s gives 30 frames and 0.8 s gives 48.
    const int framesUp = static_cast<int>(c.lifetime / kFrame + 0.5f);
    // Stops two frames early and later runs four more, so the end must fall within two frames of
    // the expected time: for 30 frames, up after 28 and gone after 32.
    frames(framesUp - 2);
    ASSERT_TRUE(alive) << "gone before its time";
    EXPECT_EQ(countOpen(uiPanel, "TipsUIPanel"), 1);
    const float y = notice->_TipsImg->transform().localPosition().y;
    // The rise is compared within 5 units, as the picture is measured just before the end; a still
    // notice must not have moved at all.
    if (c.rise)
        EXPECT_NEAR(y, *c.rise, 5.0f);
    else
        EXPECT_EQ(y, startY) << "a still notice moved";

    frames(4);
    EXPECT_FALSE(alive) << "still up after its time";
    EXPECT_EQ(countOpen(uiPanel, "TipsUIPanel"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TipsNoticeTest,
    testing::Values(NoticeCase{"FailedVideo", "FailToget", 0, 0.5f, std::nullopt, true},
                    NoticeCase{"GrantedVideo", "AcquiResuccess", 0, 0.5f, std::nullopt, true},
                    NoticeCase{"CoinPickup", "GetCion", 0, 0.5f, 500.0f, false},
                    NoticeCase{"UnknownKeyOfASlowRisingNotice", "NoSuchKey", 1, 0.8f, 150.0f, false},
                    NoticeCase{"UnknownKeyOfAStillNotice", "NoSuchKey", 3, 0.5f, std::nullopt, false}));

} // namespace
