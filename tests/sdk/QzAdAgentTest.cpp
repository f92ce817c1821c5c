/*
 * Checks how the ad agent applies the server's switches for each location and how it repeats
 * banners and icons on a timer. Requests go in through the ad manager, and the results are read
 * from the calls recorded by the host and from the log. Time for the timers passes in frames of
 * 0.25 s, four to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/QzUtils.h"
#include "sdk/support/SdkTest.h"

namespace {

class QzAdAgentTest : public SdkTest {
protected:
    void start(Json config) {
        config["show_log_to_console"] = true;
        useAndroid(config);
        startFacade();
        // Cleared after the start, so that counts and exact comparisons cover the test's own
        // requests alone.
        host->calls.clear();
        log.clear();
    }
    QzAdManager& ads() { return *QzUtils::adManager; }
    std::size_t shown(const char* method) const { return host->callsOf(method).size(); }
};

TEST_F(QzAdAgentTest, LocationSwitchesTurnBannersOffButNotInterstitials) {
    start({{"ad_location_configs",
            {{{"location", 1}, {"show_banner_ad", false}, {"show_intersitial_ad", true}}}}});
    ads().showBannerAd(1);
    EXPECT_TRUE(log.contains("[QzCommon]:当前位置服务器Banner的配置：#location=1 #show_banner_ad=False "
                             "#show_intersitial_ad=True"));
    EXPECT_TRUE(log.contains("[QzCommon]:当前位置不显示Banner！"));
    // A banner barred by its location still reaches the host as a request to hide, with one empty
    // string as its argument.
    EXPECT_EQ(host->calls, (std::vector<RecordingHost::Call>{{"hideBanner", {std::string()}}}));
    ads().showIntersititialAd(1);
    EXPECT_EQ(shown("showInterstitial"), 1u);
    ads().showBannerAd(0);
    EXPECT_EQ(shown("showBanner"), 1u) << "a location without an entry allows banners";
}

// Three entries leave two: the one without a location is dropped. Text such as "false" is read as
// a switch, and the unreadable "maybe" leaves the banner allowed. The result is looked up by
// location.
TEST_F(QzAdAgentTest, SwitchesWrittenAsTextAndUnreadableEntries) {
    start({{"ad_location_configs",
            {{{"location", 2}, {"show_banner_ad", "true"}, {"show_intersitial_ad", "false"}},
             {{"show_banner_ad", false}},
             {{"location", 3}, {"show_banner_ad", "maybe"}}}}});
    const auto& configs = ads().adAgent->adConfigs;
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_FALSE(configs.at(2).show_intersitial_ad);
    EXPECT_TRUE(configs.at(2).show_banner_ad);
    EXPECT_TRUE(configs.at(3).show_banner_ad);
}

TEST_F(QzAdAgentTest, TwoBannerRequestsLeaveOneRefreshTimer) {
    start({{"banner_refresh_time", 30}});
    ads().showBannerAd(1);
    ads().showBannerAd(1);
    EXPECT_TRUE(log.contains("[QzCommon]:服务器Banner 配置：#refreshBannerTime30"));
    runFrames(120, 0.25f); // 30 s
    const auto banners = host->callsOf("showBanner");
    // Two requests and one refresh make three; a second timer would have added a fourth.
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_NE(std::get<std::string>(banners[2].args[0]).find("\"isTimeRefresh\":true"), std::string::npos);
    EXPECT_EQ(log.count("[QzCommon]:定时30秒刷新Banner！"), 1);
    ads().hideBannerAd();
    // These 60 s would hold two more refreshes if hiding did not end the timer.
    runFrames(240, 0.25f);
    EXPECT_EQ(shown("showBanner"), 3u);
}

TEST_F(QzAdAgentTest, IconRefreshBelowFourSecondsBecomesFifteen) {
    struct Case {
        int configured;
        int period;
        bool warned;
    };
    for (Case c : {Case{2, 15, true}, Case{20, 20, false}}) {
        SCOPED_TRACE(c.configured);
        start({{"native_icon_refresh_time", c.configured}});
        QzAdParame p;
        ads().showNativeIconAd(p);
        EXPECT_EQ(log.contains("[QzCommon]:悬浮ICON必须大于3秒，当前默认为15秒刷新"), c.warned);
        // One frame short of the period: 15 * 4 - 1 = 59 frames are 14.75 s, and the next frame
        // completes 15 s.
        runFrames(c.period * 4 - 1, 0.25f);
        EXPECT_EQ(shown("showNativeIcon"), 1u);
        runFrames(1, 0.25f);
        EXPECT_EQ(shown("showNativeIcon"), 2u);
        EXPECT_TRUE(log.contains("[QzCommon]:定时" + std::to_string(c.period) + "秒刷新ICON！"));
        ads().hideNativeIcon();
        // Each case starts the facade again, so the old object is destroyed first and a frame is
        // run for that to take effect.
        engine().scene().destroy(&QzUtils::instance->gameObject());
        runFrames(1, 0.02f);
    }
}

} // namespace
