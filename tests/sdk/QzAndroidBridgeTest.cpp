/*
 * Checks both directions between the SDK and its Android host. For outgoing calls a table pairs
 * each request with the exact calls the host must record, and one parameterised test runs them
 * all. For incoming traffic, messages sent by the host wait until the next frame before they reach
 * the SDK. Each test starts the facade on a recording host, except the last, where there is no
 * host to connect to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/QzUtils.h"
#include "sdk/support/SdkTest.h"

namespace {

using Call = RecordingHost::Call;
using Calls = std::vector<Call>;

// The icon and banner records as the host reads them, for a 540 x 960 screen.
const std::string kBanner1 =
    R"({"location":1,"isTimeRefresh":false,"parent":null,"left":-1.0,"top":-1.0,)"
    R"("right":-1.0,"bottom":-1.0,"scale":1.0,"winSizeWidth":540,"winSizeHeight":960})";
// Compared as text, so the order of members and the form of numbers (10.0, not 10) matter. The
// parent is null although the request below names an object.
const std::string kIcon = R"({"location":0,"isTimeRefresh":false,"parent":null,"left":10.0,"top":20.0,)"
                          R"("right":-1.0,"bottom":-1.0,"scale":0.5,"winSizeWidth":540,"winSizeHeight":960})";

// The request is a function because the table is built when tests are registered, before any
// facade exists; it runs inside the test, after SetUp.
struct HostCase {
    const char* name;
    std::function<void()> request;
    Calls expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class QzAndroidBridgeTest : public SdkTest, public testing::WithParamInterface<HostCase> {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Icon requests are refused without a refresh time, so the showNativeIcon case depends on
        // this setting.
        useAndroid({{"native_icon_refresh_time", 20}});
        startFacade();
        host->calls.clear();
    }
};

TEST_P(QzAndroidBridgeTest, CallsTheHostMethodWithItsArguments) {
    GetParam().request();
    // Compares the whole record, so an extra call fails the test as much as a missing one.
    EXPECT_EQ(host->calls, GetParam().expected);
}

// Looks the manager up on each call, because every test starts a facade of its own.
QzAdManager& ads() { return *QzUtils::adManager; }

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores. A vibration type outside the known values is expected to give the long one.
INSTANTIATE_TEST_SUITE_P(
    Requests, QzAndroidBridgeTest,
    testing::Values(
        HostCase{"showBanner", [] { ads().showBannerAd(1); }, {{"showBanner", {kBanner1}}}},
        HostCase{"hideBanner", [] { ads().hideBannerAd(); }, {{"hideBanner", {std::string()}}}},
        HostCase{"showInterstitial", [] { ads().showIntersititialAd(2); }, {{"showInterstitial", {}}}},
        HostCase{
            "showFullScreenVideo", [] { ads().showIntersitialVideoAd(); }, {{"showFullScreenVideo", {}}}},
        HostCase{"showVideo",
                 [] { ads().showReardVideoAd(RewardVideoCallBack([] {}, nullptr)); },
                 {{"showVideo", {}}}},
        HostCase{"showNativeIcon",
                 [] {
                     QzAdParame p(engine::scene().createGameObject("Game_1"), 10, 20, -1, -1, 0.5f);
                     p.winSizeWidth = 1; // the agent tells the host the real screen
                     ads().showNativeIconAd(p);
                 },
                 {{"showNativeIcon", {kIcon}}}},
        HostCase{"hideNativeIcon", [] { ads().hideNativeIcon(); }, {{"hideNativeIcon", {}}}},
        HostCase{"vibrateShort", [] { QzUtils::vibrate(VibrateType::Short); }, {{"vibrateShort", {}}}},
        HostCase{"vibrateLong", [] { QzUtils::vibrate(VibrateType::Long); }, {{"vibrateLong", {}}}},
        HostCase{
            "vibrateOther", [] { QzUtils::vibrate(static_cast<VibrateType>(7)); }, {{"vibrateLong", {}}}},
        HostCase{"gameExit", [] { QzUtils::exitGame(); }, {{"gameExit", {}}}},
        HostCase{"showNativeMoreGame", [] { QzUtils::qzTool->jumpMoreGame(); }, {{"showNativeMoreGame", {}}}},
        HostCase{
            "showPrivacyAgreement", [] { QzUtils::qzTool->jumpPravicy(); }, {{"showPrivacyAgreement", {}}}},
        HostCase{"showRealNameAuthPanel",
                 [] { QzUtils::showQzRealNameAuthPanel(); },
                 {{"showRealNameAuthPanel", {std::string()}}}},
        HostCase{"eventLevel",
                 [] { QzUtils::qzTool->ReportLevel("complete", 4); },
                 {{"eventLevel", {4, "complete"}}}},
        HostCase{"deviceInfoNeverAnswers",
                 [] {
                     // The expected list is empty and the callback fails the test, so the call may
                     // neither reach the host nor answer while it runs.
                     nlohmann::ordered_json data = nlohmann::ordered_json::object();
                     QzUtils::qzTool->getDeviceInfo(data, [](bool, const std::string&) { FAIL(); });
                 },
                 {}}),
    [](const testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

class QzAndroidMessagesTest : public SdkTest {};

// sendMessage() does not run the callback itself. The count is still 0 right after sending and
// becomes 1 when a frame has run.
TEST_F(QzAndroidMessagesTest, HostMessagesAreDeliveredOnTheNextFrame) {
    useAndroid(Json::object());
    startFacade();
    int rewards = 0;
    QzUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++rewards; }, nullptr));
    host->sendMessage("rewardVideoAdCallBack", R"({"code":1,"msg":"ok"})");
    EXPECT_EQ(rewards, 0);
    runFrames(1, 0.02f);
    EXPECT_EQ(rewards, 1);
}

// The two ad events pass without a trace, while the unknown name is logged and otherwise ignored.
// Comparing all texts proves that there was no second line.
TEST_F(QzAndroidMessagesTest, AdEventMessagesAreAcceptedAndUnknownOnesNamed) {
    useAndroid(Json::object());
    startFacade();
    log.clear();
    host->sendMessage("WupEventAd", "{}");
    host->sendMessage("WupEventAdWithObj", "anything");
    host->sendMessage("dropTables", "x");
    runFrames(1, 0.02f);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[QzCommon]:未知的原生消息：dropTables"}));
}

// With -1 the request ends in the SDK. The table above shows the default, where no such setting is
// given and the host is called.
TEST_F(QzAndroidMessagesTest, RealNamePanelStaysHiddenWhenTheServerSaysSo) {
    useAndroid({{"qz_game_real_name", -1}, {"show_log_to_console", true}});
    startFacade();
    host->calls.clear();
    log.clear();
    QzUtils::showQzRealNameAuthPanel();
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[QzCommon]:服务器配置不显示实名弹窗！"}));
}

TEST_F(QzAndroidMessagesTest, AMissingHostClassIsLoggedAndLaterCallsDoNothing) {
    PlatUtils::select(true, false);
    // Logging is switched on directly, since the configuration that does it elsewhere cannot be
    // read here.
    QzUtils::directShowLog = true;
    startFacade();
    EXPECT_TRUE(log.contains(
        "[QzCommon]:无法连接原生端读取配置：ClassNotFoundException: aa.b.c.a (no Android host in "
        "this build)"));
    // Start-up returns without creating a manager, so code that runs after it must check the
    // pointer before use.
    EXPECT_FALSE(QzUtils::adManager);
}

} // namespace
