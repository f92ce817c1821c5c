/*
 * Checks what the ad manager lets through to the platform: the quiet period after start-up, the
 * spacing and delay of interstitials, the rewarded video's callbacks and the moving of a button
 * for the banner. Two kinds of time are driven separately: at() sets the clock that the quiet
 * period and spacing are measured on, while runFrames() advances delays and timers. Answers from
 * the platform are imitated by calling QzUtils::rewardVideoAdCallBack or adShowListener directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/QzUtils.h"
#include "sdk/support/SdkTest.h"

namespace {

class QzAdManagerTest : public SdkTest {
protected:
    // Android, so that what reaches the platform is the host's record.
    void start(Json config) {
        config["show_log_to_console"] = true;
        useAndroid(config);
        startFacade();
        // What start-up itself sent or logged must not count towards the expectations.
        host->calls.clear();
        log.clear();
    }
    QzAdManager& ads() { return *QzUtils::adManager; }
    std::size_t shown(const char* method) const { return host->callsOf(method).size(); }
    // Takes an offset from kStart, not from the previous call: at(20'000) followed by at(61'000)
    // means 61 s after the start.
    void at(std::int64_t ms) { QzClock::set(kStart + ms); }
};

// Fractions of a second are dropped: 29.9 s counts as 29 and is refused. The limit itself passes,
// so a request at exactly 30 s goes out.
TEST_F(QzAdManagerTest, QuietPeriodCountsWholeSecondsSinceStartUp) {
    start({{"first_show_ad_time", 30}});
    at(29'900);
    ads().showBannerAd(1);
    EXPECT_EQ(shown("showBanner"), 0u);
    EXPECT_TRUE(log.contains("[QzCommon]:验证当前广告显示时间：#showAdTime=30 #interval=29"));
    at(30'000);
    ads().showBannerAd(1);
    EXPECT_EQ(shown("showBanner"), 1u);
    EXPECT_TRUE(log.contains("[QzCommon]:验证当前广告显示时间：#showAdTime=30 #interval=30"));
}

// The request at 20 s is refused and does not restart the wait: at 61 s the distance is measured
// from 0 and passes 60. Had the refused one counted, it would be 41 s and the third request would
// fail too.
TEST_F(QzAdManagerTest, InterstitialSpacingCountsFromTheLastAcceptedRequest) {
    start({{"interstitial_show_interval_time", 60}});
    struct Step {
        std::int64_t ms;
        std::size_t shownSoFar;
    };
    for (Step s : {Step{0, 1}, Step{20'000, 1}, Step{61'000, 2}}) {
        at(s.ms);
        ads().showIntersititialAd(2);
        EXPECT_EQ(shown("showInterstitial"), s.shownSoFar) << "at " << s.ms << " ms";
    }
    EXPECT_TRUE(log.contains("[QzCommon]:验证当前插屏广告显示时间：#showAdTime=60 #interval=20"));
}

// The spacing is noted before the location is consulted. The request at 0 s shows nothing, yet the
// one at 20 s is refused although location 3 has no entry; at 61 s it goes through.
TEST_F(QzAdManagerTest, AnInterstitialRefusedByItsLocationStillRestartsTheSpacing) {
    start({{"interstitial_show_interval_time", 60},
           {"ad_location_configs",
            {{{"location", 2}, {"show_banner_ad", true}, {"show_intersitial_ad", false}}}}});
    ads().showIntersititialAd(2);
    EXPECT_TRUE(log.contains("[QzCommon]:当前位置不显示插屏！"));
    at(20'000);
    ads().showIntersititialAd(3);
    EXPECT_EQ(shown("showInterstitial"), 0u);
    at(61'000);
    ads().showIntersititialAd(3);
    EXPECT_EQ(shown("showInterstitial"), 1u);
}

// The delay runs on scaled game time. A hundred frames at scale 0 bring it no nearer; afterwards 7
// frames make 1.75 s, and the eighth completes the 2 s.
TEST_F(QzAdManagerTest, ADelayedInterstitialWaitsOutATimeScaleOfZero) {
    start({{"interstitial_delay_show_time", 2}});
    ads().showIntersititialAd(2);
    EXPECT_TRUE(log.contains("[QzCommon]:延迟：2秒，展示插屏广告 #location=2"));
    engine().time().timeScale = 0;
    runFrames(100, 0.25f);
    EXPECT_EQ(shown("showInterstitial"), 0u);
    engine().time().timeScale = 1;
    runFrames(7, 0.25f);
    EXPECT_EQ(shown("showInterstitial"), 0u);
    runFrames(1, 0.25f);
    EXPECT_EQ(shown("showInterstitial"), 1u);
}

// A new pair replaces the waiting one. Both requests reach the host, but the first pair hears
// neither success nor failure.
TEST_F(QzAdManagerTest, OnlyTheLatestRewardedPairHearsTheAnswer) {
    start(Json::object());
    std::vector<std::string> heard;
    ads().showReardVideoAd(
        RewardVideoCallBack([&] { heard.push_back("first ok"); },
                            [&](const std::string& m) { heard.push_back("first fail " + m); }));
    ads().showReardVideoAd(
        RewardVideoCallBack([&] { heard.push_back("second ok"); },
                            [&](const std::string& m) { heard.push_back("second fail " + m); }));
    EXPECT_EQ(shown("showVideo"), 2u);
    QzUtils::rewardVideoAdCallBack(R"({"code":1,"msg":"done"})");
    EXPECT_EQ(heard, (std::vector<std::string>{"second ok"}));
}

// The first answer uses the pair up, so the late success that follows finds nobody waiting.
TEST_F(QzAdManagerTest, CodeZeroReachesOnFailWithItsMessageOnce) {
    start(Json::object());
    std::vector<std::string> failures;
    int successes = 0;
    ads().showReardVideoAd(
        RewardVideoCallBack([&] { ++successes; }, [&](const std::string& m) { failures.push_back(m); }));
    QzUtils::rewardVideoAdCallBack(R"({"code":0,"msg":"广告填充失败"})");
    QzUtils::rewardVideoAdCallBack(R"({"code":1,"msg":"late"})");
    EXPECT_EQ(failures, (std::vector<std::string>{"广告填充失败"}));
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(
        log.contains("[QzCommon]:rewardVideoAdCallBack result：{\"code\":0,\"msg\":\"广告填充失败\"}"));
    EXPECT_TRUE(log.contains("[QzCommon]:rewardVideoAdCallBack #code=0 #msg=广告填充失败"));
}

// The number may arrive as text. This also shows that a pair may be given without a failure
// callback.
TEST_F(QzAdManagerTest, ACodeWrittenAsTextCounts) {
    start(Json::object());
    int successes = 0;
    ads().showReardVideoAd(RewardVideoCallBack([&] { ++successes; }, nullptr));
    QzUtils::rewardVideoAdCallBack(R"({"code":"1"})");
    EXPECT_EQ(successes, 1);
}

// Every unusable answer must fail the waiting request with the general message, log the particular
// problem and release the pair. 1e400 is too large for a double, and the deeply nested text has
// balanced brackets, so it is turned down for its depth; both are reported as no JSON.
TEST_F(QzAdManagerTest, AMalformedAnswerFailsTheWaitingRequestInsteadOfBreakingIt) {
    start(Json::object());
    struct Case {
        const char* text;
        const char* problem;
    };
    // Kept in a named string because the case below stores a bare pointer into it.
    const std::string deep = R"({"code":1,"msg":)" + std::string(1000, '[') + std::string(1000, ']') + "}";
    for (Case c : {Case{"not json", "不是JSON"}, Case{"[1]", "不是JSON对象"},
                   Case{R"({"msg":"x"})", "缺少整数code"}, Case{R"({"code":"one"})", "缺少整数code"},
                   Case{R"({"code":1,"msg":1e400})", "不是JSON"}, Case{deep.c_str(), "不是JSON"}}) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> failures;
        ads().showReardVideoAd(
            RewardVideoCallBack([] { FAIL(); }, [&](const std::string& m) { failures.push_back(m); }));
        // Cleared for each case, so a line from the case before cannot satisfy the checks.
        log.clear();
        QzUtils::rewardVideoAdCallBack(c.text);
        EXPECT_EQ(failures, (std::vector<std::string>{"激励视频加载失败！"}));
        EXPECT_TRUE(
            log.contains("[QzCommon]:激励视频回调数据无效（" + std::string(c.problem) + "）：" + c.text));
        // Within bounds or not, a text that is no JSON says where it went wrong.
        if (std::string(c.problem) == "不是JSON") {
            EXPECT_EQ(log.startingWith("[QzCommon]:激励视频回调 at /").size(), 1u);
        }
        EXPECT_FALSE(ads().rewardVideoCallBackObj);
    }
}

// Calling without a pair does not clear the earlier one, so the answer still reaches the first
// caller.
TEST_F(QzAdManagerTest, ARewardedRequestWithoutCallBackKeepsTheWaitingPair) {
    start(Json::object());
    int successes = 0;
    ads().showReardVideoAd(RewardVideoCallBack([&] { ++successes; }, nullptr));
    ads().showReardVideoAd();
    QzUtils::rewardVideoAdCallBack(R"({"code":1})");
    EXPECT_EQ(successes, 1);
}

// The request at 0 s falls in the quiet period of 10 s. Once it is over, two requests at the same
// moment both go out in spite of the 60 s spacing, which holds for plain interstitials.
TEST_F(QzAdManagerTest, InterstitialVideosPassTheQuietPeriodButNotTheSpacing) {
    start({{"first_show_ad_time", 10}, {"interstitial_show_interval_time", 60}});
    ads().showIntersitialVideoAd();
    EXPECT_EQ(shown("showFullScreenVideo"), 0u);
    at(10'000);
    ads().showIntersitialVideoAd();
    ads().showIntersitialVideoAd();
    EXPECT_EQ(shown("showFullScreenVideo"), 2u);
}

// With no native_icon_refresh_time in the configuration the feature counts as switched off, and
// the request ends in a log line.
TEST_F(QzAdManagerTest, IconsNeedTheServersRefreshTime) {
    start(Json::object());
    QzAdParame p;
    ads().showNativeIconAd(p);
    EXPECT_EQ(shown("showNativeIcon"), 0u);
    EXPECT_TRUE(log.contains("[QzCommon]:服务器未开启原生悬浮ICON"));
}

// The timer fires after 60 s of game time and logs its request, but the quiet period of 1000 s
// stops it from reaching the host. Moving the clock to 1000 s lifts that gate, so the next firing,
// another 240 frames later, is shown.
TEST_F(QzAdManagerTest, TheTimedInterstitialGoesThroughTheGates) {
    start({{"interval_time_show_cp", 60},
           {"first_show_ad_time", 1000},
           {"ad_location_configs", Json::array()}});
    runFrames(240, 0.25f); // 60 s of game time
    EXPECT_EQ(log.count("[QzCommon]:定时调用插屏广告！"), 1);
    EXPECT_TRUE(log.contains("[QzCommon]:展示插屏广告 #location=99999"));
    EXPECT_EQ(shown("showInterstitial"), 0u);
    at(1'000'000);
    runFrames(240, 0.25f);
    EXPECT_EQ(shown("showInterstitial"), 1u);
}

// Without the mini-game strategy the button moves and the banner is requested within the call. Of
// the two reports only the banner's may change the count and height, which is why the interstitial
// carries a different height. The height arrives as text and is read as a number.
TEST_F(QzAdManagerTest, BannerShownReportsCountAndMoveTheButton) {
    start(Json::object());
    engine::GameObject* button = engine().scene().createGameObject("BtnStart");
    ads().ShowMoveBtnBanner(1, button);
    EXPECT_TRUE(log.contains("[QzCommon]:Banner按钮被直接移动上去了"));
    EXPECT_FLOAT_EQ(button->transform().localPosition().y, 325);
    EXPECT_EQ(shown("showBanner"), 1u);
    ads().adShowListener(VnAdType::BANNER, VnAdStatus::SHOW_SUCCESS, {{"height", "200"}});
    ads().adShowListener(VnAdType::INTERSTITIAL, VnAdStatus::SHOW_SUCCESS, {{"height", "999"}});
    EXPECT_EQ(ads().bannerShowCount, 1);
    EXPECT_FLOAT_EQ(ads().bannerHeight, 200);
    EXPECT_TRUE(log.contains("[QzCommon]:AdManager adShowListener #type=BANNER #status=SHOW_SUCCESS"));
}

// The first request hides the banner and holds the new one back for 1.5 s, which is 6 frames. The
// button's position is checked once the banner has been reported as shown. The second request no
// longer qualifies and shows its banner at once, making two in all.
TEST_F(QzAdManagerTest, MiniGameStrategyHoldsTheBannerBackOnItsFirstRequest) {
    start({{"move_btn_banner_show_interval", -1},
           {"move_btn_banner_delay_time", 1.5},
           {"move_btn_banner_start_count", 0},
           {"move_btn_banner_max_count", 3}});
    PlatUtils::isWechat = true;
    engine::GameObject* button = engine().scene().createGameObject("BtnStart");
    ads().ShowMoveBtnBanner(1, button);
    EXPECT_TRUE(log.contains("[QzCommon]:触发移动Banner的按钮策略！"));
    EXPECT_EQ(shown("hideBanner"), 1u);
    EXPECT_EQ(shown("showBanner"), 0u);
    runFrames(6, 0.25f);
    EXPECT_EQ(shown("showBanner"), 1u);
    EXPECT_TRUE(ads().isMoveBtnBanner);
    ads().adShowListener(VnAdType::BANNER, VnAdStatus::SHOW_SUCCESS, Json::object());
    EXPECT_FLOAT_EQ(button->transform().localPosition().y, 325);
    // With an interval of -1 only the first request qualifies.
    ads().ShowMoveBtnBanner(1, button);
    EXPECT_TRUE(log.contains("[QzCommon]:moveBtnBannerRequestCount: 2"));
    EXPECT_EQ(shown("showBanner"), 2u);
    // The flag is static and outlives the test. A fatal ASSERT added above would return before
    // this line and leave it set for later tests.
    PlatUtils::isWechat = false;
}

// The manager is built by hand and never initialised. A rewarded request must still answer through
// its failure callback, so that a waiting game is not left hanging; each refusal logs one line.
TEST_F(QzAdManagerTest, RequestsBeforeInitialisationAreRefused) {
    PlatUtils::select(false, true);
    QzAdManager early;
    std::string failure;
    early.showBannerAd(1);
    early.showReardVideoAd(RewardVideoCallBack(nullptr, [&](const std::string& m) { failure = m; }));
    EXPECT_EQ(failure, "激励视频加载失败！");
    EXPECT_EQ(log.count("[QzCommon]:组件未初始化成功！"), 2);
}

// No answer is sent from outside here: the success callback has already run when the request
// returns, so callers must be ready for it that early.
TEST_F(QzAdManagerTest, TheDevelopmentAgentRewardsInsideTheCall) {
    PlatUtils::select(false, true);
    writeConfig(Json::object());
    startFacade();
    int successes = 0;
    QzUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++successes; }, nullptr));
    EXPECT_EQ(successes, 1);
}

// Off the mini game, the callback runs once before the call returns.
TEST_F(QzAdManagerTest, LoadPageInterstitialFailsAtOnceOffTheMiniGame) {
    start(Json::object());
    int runs = 0;
    ads().showLoadPageWechatInterstitialAd("id", [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.contains("[QzCommon]:非微信平台直接返回加载异常回调！"));
}

} // namespace
