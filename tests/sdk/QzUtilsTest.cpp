/*
 * Checks the facade from start-up to its helpers: which log lines print, when initialisation
 * counts as done, how configuration values are read and how faulty configuration is turned down. A
 * typical test picks a platform, writes a configuration, starts the facade and then compares the
 * log or the static members of QzUtils. The order matters, since platform, configuration and the
 * ad switch are read during start-up. Much of the state is static, and so is shared by all code in
 * the process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/QzUtils.h"
#include "sdk/support/SdkTest.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Lines = std::vector<std::string>;

// Adds nothing to SdkTest; it gives these tests a suite name of their own.
class QzUtilsTest : public SdkTest {};

TEST_F(QzUtilsTest, DevelopmentModePrintsTheWholeStartUpInOrder) {
    PlatUtils::select(false, true);
    writeConfig({{"show_log_to_console", true}});
    startFacade();
    // The whole list is compared, so an extra, missing or moved line fails the test. The second
    // line repeats the written configuration as compact JSON.
    EXPECT_EQ(log.texts(), (Lines{
                               "[QzCommon]:Qz广告组件， 版本：1.0.8 init",
                               "[QzCommon]:本地配置文件：{\"show_log_to_console\":true}",
                               "[QzCommon]:QzAdManager init!",
                               "[QzCommon]:当前平台为：编辑器",
                               "[QzCommon]:[VnAnalytics] --- 调用登录接口",
                               "[QzCommon]:测试模式拉取配置成功",
                               "[QzCommon]:组件初始化成功！",
                               "[QzCommon]:组件配置初始化完成，执行广告配置初始化！",
                               "[QzCommon]:配置中没有ad_location_configs参数！",
                           }));
    EXPECT_TRUE(QzUtils::commonIsInit);
    EXPECT_EQ(QzUtils::luanch_time, kStart);
}

// Development mode is not selected here. The version, configuration and manager lines come before
// initialisation completes and are therefore missing, although the switch is on; the two lines
// left are logged after it.
TEST_F(QzUtilsTest, OutsideDevelopmentModeInfoLinesWaitForInitialisationAndTheSwitch) {
    writeConfig({{"show_log_to_console", true}});
    startFacadeLoggedIn();
    EXPECT_EQ(log.texts(), (Lines{
                               "[QzCommon]:组件配置初始化完成，执行广告配置初始化！",
                               "[QzCommon]:配置中没有ad_location_configs参数！",
                           }));
}

TEST_F(QzUtilsTest, WithTheSwitchOffOnlyErrorLinesPrint) {
    // The value is text that is not a number. Nothing complains at start-up, because it is first
    // read when a banner is asked for.
    writeConfig({{"show_log_to_console", false}, {"first_show_ad_time", "soon"}});
    startFacadeLoggedIn();
    EXPECT_TRUE(log.lines.empty());
    QzUtils::adManager->showBannerAd(1);
    // The one line printed is an error, which does not depend on the switch, and the default of 0
    // named in it stands in for the bad value.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "[QzCommon]:配置参数first_show_ad_time的值“soon”不是数字，使用默认值0");
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
}

TEST_F(QzUtilsTest, InfoGoesToTheNormalLogWarnAndErrorToTheErrorLog) {
    // Development mode lets info and warning lines through without initialisation, so no facade is
    // needed.
    PlatUtils::select(false, true);
    struct Case {
        QzLogType type;
        engine::LogLevel level;
    };
    for (Case c :
         {Case{QzLogType::Info, engine::LogLevel::Info}, Case{QzLogType::Warn, engine::LogLevel::Error},
          Case{QzLogType::Error, engine::LogLevel::Error}}) {
        log.clear();
        QzUtils::showLog("消息", c.type);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, "[QzCommon]:消息");
        EXPECT_EQ(log.lines[0].level, c.level);
    }
}

TEST_F(QzUtilsTest, GatingOfEachLevelBeforeAndAfterInitialisation) {
    struct Case {
        const char* name;
        bool development, direct, initialised, toConsole;
        bool infoShown, warnShown;
    };
    // Info and Warn print in development mode, with the direct switch, or once initialised with
    // the console switch on. The first row shows that the console switch alone is not enough, and
    // the last two that neither initialisation nor that switch is needed there.
    const Case cases[] = {
        {"plain, before init", false, false, false, true, false, false},
        {"plain, after init, switch off", false, false, true, false, false, false},
        {"plain, after init, switch on", false, false, true, true, true, true},
        {"development mode", true, false, false, false, true, true},
        {"direct log", false, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.name);
        PlatUtils::select(false, c.development);
        QzUtils::directShowLog = c.direct;
        QzUtils::commonIsInit = c.initialised;
        QzUtils::show_log_to_console = c.toConsole;
        log.clear();
        QzUtils::showLog("i", QzLogType::Info);
        QzUtils::showLog("w", QzLogType::Warn);
        QzUtils::showLog("e", QzLogType::Error);
        EXPECT_EQ(log.contains("[QzCommon]:i"), c.infoShown);
        EXPECT_EQ(log.contains("[QzCommon]:w"), c.warnShown);
        // Errors are expected in every row, so there is no column for them.
        EXPECT_TRUE(log.contains("[QzCommon]:e"));
    }
    // These switches are static and were set by hand, so they are put back for whatever runs next.
    QzUtils::directShowLog = false;
    QzUtils::commonIsInit = false;
    QzUtils::show_log_to_console = false;
}

TEST_F(QzUtilsTest, AnActionRegisteredBeforeAToolExistsIsDropped) {
    PlatUtils::select(false, true);
    int runs = 0;
    // The action is dropped with a log line and is not queued: start-up completes afterwards and
    // three frames pass, but the count stays at 0.
    QzUtils::registerServerInitEvent([&] { ++runs; });
    EXPECT_TRUE(log.contains("[QzCommon]:组件未完成基础初始化，不执行回调监听"));
    writeConfig(Json::object());
    startFacade();
    runFrames(3, 0.1f);
    EXPECT_TRUE(QzUtils::commonIsInit);
    EXPECT_EQ(runs, 0);
}

TEST_F(QzUtilsTest, AnActionRegisteredAfterInitialisationRunsAtOnce) {
    writeConfig(Json::object());
    startFacadeLoggedIn();
    ASSERT_TRUE(QzUtils::commonIsInit);
    int runs = 0;
    QzUtils::registerServerInitEvent([&] { ++runs; });
    // No frame has run since the registration, so the action ran inside the call itself.
    EXPECT_EQ(runs, 1);
}

TEST_F(QzUtilsTest, OnAndroidStartUpCompletesInsideTheFacadesCreation) {
    useAndroid({{"app_id", "a1"}, {"version", "2.1.0"}, {"channel", "huawei"}});
    startFacade();
    EXPECT_TRUE(QzUtils::commonIsInit);
    // Reading the local configuration is the only call to the host during start-up, and it is made
    // without arguments.
    EXPECT_EQ(host->calls, (std::vector<RecordingHost::Call>{{"getLocalConfig", {}}}));
    ASSERT_TRUE(QzUtils::config->androidConfig);
    EXPECT_EQ(QzUtils::config->androidConfig->appId, "a1");
    EXPECT_EQ(QzUtils::config->androidConfig->version, "2.1.0");
    // The channel from the same configuration ends up in PlatUtils, while the app id and version
    // are read from androidConfig.
    EXPECT_EQ(PlatUtils::native_channel, "huawei");
    int runs = 0;
    QzUtils::registerServerInitEvent([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

// The second start keeps the existing instance and ad manager and prints nothing. The clock is
// moved 5000 ms in between, so that the new launch time can be told from the old one.
TEST_F(QzUtilsTest, ASecondFacadeOnlySetsTheLaunchTimeAgain) {
    PlatUtils::select(false, true);
    writeConfig(Json::object());
    QzUtils* first = startFacade();
    QzAdManager* manager = QzUtils::adManager.get();
    QzClock::advance(5000);
    log.clear();
    startFacade();
    EXPECT_EQ(QzUtils::instance.get(), first);
    EXPECT_EQ(QzUtils::adManager.get(), manager);
    EXPECT_EQ(QzUtils::luanch_time, kStart + 5000);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QzUtilsTest, WithAdsSwitchedOffEverythingAnswersAtOnceAndQuietly) {
    // Must be off before the facade starts, since start-up is where it is looked at; the manager
    // is then made without an agent.
    QzUtils::openAd = false;
    writeConfig({{"first_show_ad_time", 5}});
    startFacade();
    EXPECT_EQ(log.texts(), (Lines{"广告已手动关闭。"}));
    ASSERT_TRUE(QzUtils::adManager);
    EXPECT_FALSE(QzUtils::adManager->adAgent);
    int runs = 0, rewards = 0;
    QzUtils::registerServerInitEvent([&] { ++runs; });
    // The reward action runs although no video is shown, and the failure callback may be null
    // because it is not called on this path.
    QzUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++rewards; }, nullptr));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rewards, 1);
    // The configuration holds 5, but the caller's default comes back, so configured values are not
    // used while ads are off.
    EXPECT_EQ(QzUtils::getConfigIntValue("first_show_ad_time", -3), -3);
    // Still just the line from start-up: none of the calls above logged anything.
    EXPECT_EQ(log.lines.size(), 1u);
}

// --- configuration values --------------------------------------------------------

class QzConfigValueTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        PlatUtils::select(false, true);
        // The prefixes tell the JSON type apart: b for booleans, s for strings and n for numbers.
        // The spaces around 42 are deliberate input for the integer parser.
        writeConfig({{"b_true", true},
                     {"b_false", false},
                     {"s_true", "true"},
                     {"s_TRUE", "TRUE"},
                     {"n_int", 60},
                     {"n_float", 2.5},
                     {"s_int", " 42 "},
                     {"bad", "abc"},
                     {"arr", {1, 2}}});
        startFacade();
        // Removes the start-up lines, so that the tests can expect an empty log or an exact list.
        log.clear();
    }
};

// A JSON boolean comes back capitalised, as True or False, while a string keeps its own spelling.
// An array is returned as compact JSON text.
TEST_F(QzConfigValueTest, StringValuesAreTheValuesText) {
    struct Case {
        const char* key;
        const char* expected;
    };
    for (Case c :
         {Case{"b_true", "True"}, Case{"b_false", "False"}, Case{"s_true", "true"}, Case{"n_int", "60"},
          Case{"n_float", "2.5"}, Case{"arr", "[1,2]"}, Case{"absent", "fallback"}}) {
        EXPECT_EQ(QzUtils::getConfigStrValue(c.key, "fallback"), c.expected) << c.key;
    }
    EXPECT_TRUE(log.lines.empty()) << "an absent string is not logged";
}

TEST_F(QzConfigValueTest, BooleansAcceptJsonBooleansAndTextInAnyCase) {
    // Each default is the opposite of the expected answer, so falling back to it would show up as
    // a failure.
    EXPECT_TRUE(QzUtils::getConfigBooleanValue("b_true", false));
    EXPECT_TRUE(QzUtils::getConfigBooleanValue("s_true", false));
    EXPECT_TRUE(QzUtils::getConfigBooleanValue("s_TRUE", false));
    EXPECT_FALSE(QzUtils::getConfigBooleanValue("b_false", true));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QzConfigValueTest, NumbersParseFromTheirText) {
    EXPECT_EQ(QzUtils::getConfigIntValue("n_int", 0), 60);
    // Surrounding spaces are ignored, so the text \" 42 \" still gives 42.
    EXPECT_EQ(QzUtils::getConfigIntValue("s_int", 0), 42);
    EXPECT_EQ(QzUtils::getConfigFloatValue("n_float", 0), 2.5f);
    // A whole number is accepted as a float, but the reverse does not hold: 2.5 read as an integer
    // is refused.
    EXPECT_EQ(QzUtils::getConfigFloatValue("n_int", 0), 60.0f);
    EXPECT_EQ(QzUtils::getConfigJsonArryValue("arr"), Json({1, 2}));
    EXPECT_TRUE(QzUtils::checkConfigHashKey("n_int"));
    EXPECT_FALSE(QzUtils::checkConfigHashKey("absent"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QzConfigValueTest, AbsentKeysGiveTheDefaultWithALine) {
    EXPECT_EQ(QzUtils::getConfigIntValue("absent", -1), -1);
    EXPECT_EQ(QzUtils::getConfigFloatValue("absent", 0.5f), 0.5f);
    EXPECT_TRUE(QzUtils::getConfigBooleanValue("absent", true));
    // The array getter takes no default; an absent key gives a null value.
    EXPECT_TRUE(QzUtils::getConfigJsonArryValue("absent").is_null());
    // One line for each of the four getters above. The string getter differs in that it stays
    // silent for an absent key.
    EXPECT_EQ(log.count("[QzCommon]:配置中没有absent参数！"), 4);
}

TEST_F(QzConfigValueTest, ValuesOfTheWrongTypeAreNamedAndGiveTheDefault) {
    EXPECT_EQ(QzUtils::getConfigIntValue("bad", 7), 7);
    // A fraction is refused and not cut down to 2, so the default of -1 is returned.
    EXPECT_EQ(QzUtils::getConfigIntValue("n_float", -1), -1);
    EXPECT_EQ(QzUtils::getConfigFloatValue("bad", 1.5f), 1.5f);
    // The default equals what a failed read gives, so this line alone proves little; the fourth
    // log line below shows that 60 was refused as a boolean.
    EXPECT_FALSE(QzUtils::getConfigBooleanValue("n_int", false));
    EXPECT_EQ(log.texts(), (Lines{
                               "[QzCommon]:配置参数bad的值“abc”不是整数，使用默认值7",
                               "[QzCommon]:配置参数n_float的值“2.5”不是整数，使用默认值-1",
                               "[QzCommon]:配置参数bad的值“abc”不是数字，使用默认值1.5",
                               "[QzCommon]:配置参数n_int的值“60”不是布尔值，使用默认值False",
                           }));
    for (const auto& line : log.lines) EXPECT_EQ(line.level, engine::LogLevel::Error);
}

// --- malformed configuration ---------------------------------------------------------

struct BadConfig {
    // Also becomes the suffix of the test's name through the generator at the end of the
    // instantiation, where gtest accepts only letters, digits and underscores, and no duplicates.
    const char* name;
    const char* text; // nullptr: no resource at all
    // The SDK's expected lines in order, without those of the resource loader.
    std::vector<std::string> lines;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BadConfig.
// A failure then shows the case's name instead of raw bytes.
void PrintTo(const BadConfig& c, std::ostream* os) { *os << c.name; }

// SdkTest already brings in testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second copy of that base.
class QzBadConfigTest : public SdkTest, public testing::WithParamInterface<BadConfig> {};

TEST_P(QzBadConfigTest, IsNamedAndTheSdkNeverInitialises) {
    const BadConfig& c = GetParam();
    // For the case without text nothing is written, so the resource is really absent.
    if (c.text) writeConfigText(c.text);
    startFacade();
    // The resource loader's own note about a missing file is not the SDK's.
    Lines sdkLines;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    for (const auto& line : log.texts())
        if (line.rfind("Resources:", 0) != 0) sdkLines.push_back(line);
    EXPECT_EQ(sdkLines, c.lines);
    EXPECT_FALSE(QzUtils::adManager);
    EXPECT_FALSE(QzUtils::qzTool);
    int runs = 0;
    // Registered after the failed start: with no tool the action is dropped, and running frames
    // does not bring it back.
    QzUtils::registerServerInitEvent([&] { ++runs; });
    runFrames(2, 0.1f);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(QzUtils::commonIsInit);
}

// Comes last in the log of every failed start tested here, after the line or lines that give the
// cause.
const char* kFailed = "[QzCommon]:本地配置验证失败，请先检查本地配置！";

// A root that is not an object is reported like a missing app id. An app id of the wrong type
// gives one line naming its value and then the missing-id line as well, and a test entry of the
// wrong type reads the same as an absent one.
INSTANTIATE_TEST_SUITE_P(
    Cases, QzBadConfigTest,
    testing::Values(
        BadConfig{"missing", nullptr, {"[QzCommon]:找不到配置资源 QzConfig/configs", kFailed}},
        BadConfig{
            "noAppId", R"({"other": {}, "test": {}})", {"vn_app_id 未配置！组件不执行初始化！", kFailed}},
        BadConfig{"notAnObject", "[1, 2]", {"vn_app_id 未配置！组件不执行初始化！", kFailed}},
        BadConfig{"appIdObject",
                  R"({"other": {"vn_app_id": {"id": 1}}, "test": {}})",
                  {"[QzCommon]:配置资源 QzConfig/configs 的 other.vn_app_id 应为字符串，实际为：{\"id\":1}",
                   "vn_app_id 未配置！组件不执行初始化！", kFailed}},
        BadConfig{"noTest",
                  R"({"other": {"vn_app_id": "x"}})",
                  {"[QzCommon]:配置资源 QzConfig/configs 缺少JSON对象“test”", kFailed}},
        BadConfig{"testNotObject",
                  R"({"other": {"vn_app_id": "x"}, "test": "on"})",
                  {"[QzCommon]:配置资源 QzConfig/configs 缺少JSON对象“test”", kFailed}}),
    [](const testing::TestParamInfo<BadConfig>& info) { return std::string(info.param.name); });

TEST_F(QzUtilsTest, BadJsonIsReportedWithItsPosition) {
    writeConfigText("{\"other\": {\"vn_app_id\": \"x\"},\n \"test\": {oops}}");
    startFacade();
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0].text,
                testing::StartsWith("[QzCommon]:配置资源 QzConfig/configs 不是有效的JSON："));
    // The second line begins with a space, then \"test\" in columns 2 to 7, a colon, a space and
    // the brace in column 10, so the stray word starts in column 11.
    EXPECT_THAT(log.lines[0].text, HasSubstr("line 2, column 11"));
    EXPECT_EQ(log.lines[1].text, kFailed);
    EXPECT_FALSE(QzUtils::adManager);
}

TEST_F(QzUtilsTest, ANumberNoDoubleHoldsIsReportedWithItsPointer) {
    // 1e400 is well-formed JSON but lies above the largest double, about 1.8e308. It is reported
    // by its path in the document and not by line and column.
    writeConfigText(R"({"other": {"vn_app_id": "x"}, "test": {"banner_refresh_time": 1e400}})");
    startFacade();
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0].text,
                testing::StartsWith("[QzCommon]:配置资源 QzConfig/configs 不是有效的JSON：at /test/banner_refresh_time"));
    EXPECT_EQ(log.lines[1].text, kFailed);
    EXPECT_FALSE(QzUtils::adManager);
}

TEST_F(QzUtilsTest, ANumericAppIdIsTakenAsText) {
    writeConfigText(R"({"other": {"vn_app_id": 12345}, "test": {}})");
    startFacadeLoggedIn();
    // A number is converted to its text, unlike an object in the same place, which is refused.
    EXPECT_EQ(QzUtils::config->otherConfig.vn_app_id, "12345");
    EXPECT_TRUE(QzUtils::commonIsInit);
}

TEST_F(QzUtilsTest, AndroidConfigurationThatIsNotAJsonObjectStopsStartUp) {
    useAndroid(Json::object());
    // Has to come after useAndroid, which supplies the host and its configuration, and before the
    // start, which reads it.
    host->localConfig = "<html>";
    startFacade();
    EXPECT_EQ(log.texts(), (Lines{"[QzCommon]:原生端服务器配置不是JSON对象，无法使用", kFailed}));
    EXPECT_FALSE(QzUtils::adManager);
}

TEST_F(QzUtilsTest, MiniGameValidationNamesTheFirstMissingKey) {
    PlatUtils::isWechat = true;
    // Two keys are missing here, reward_video_pos_id and interstitial_configs, yet the log names
    // only the first: checking stops there.
    writeConfigText(
        R"({"other": {"vn_app_id": "x"}, "wechat": {"app_id": "wx1", "banner_configs": [], "version": "1"}})");
    startFacade();
    EXPECT_EQ(log.texts(),
              (Lines{"本地配置数据不包含‘reward_video_pos_id’字段，联系运营获取并配置", kFailed}));
}

TEST_F(QzUtilsTest, TheMiniGameBranchHasNoToolSoRewardedVideosFailAtOnce) {
    PlatUtils::isWechat = true;
    // This time all the keys are present, so validation passes and a manager is made even though
    // there is no tool.
    writeConfigText(R"({"other": {"vn_app_id": "x"}, "wechat": {"app_id": "wx1", "banner_configs": [],
        "version": "1", "reward_video_pos_id": "r", "interstitial_configs": []}})");
    startFacade();
    ASSERT_TRUE(QzUtils::adManager);
    EXPECT_FALSE(QzUtils::qzTool);
    EXPECT_EQ(QzUtils::config->wechatConfig->appId, "wx1");
    std::string failure;
    QzUtils::adManager->showReardVideoAd(
        RewardVideoCallBack(nullptr, [&](const std::string& m) { failure = m; }));
    // The message is there as soon as the call returns, with no frame run in between.
    EXPECT_EQ(failure, "激励视频加载失败！");
}

// --- pass-throughs and helpers -----------------------------------------------------------

TEST_F(QzUtilsTest, RealNameAuthenticationIsAndroidOnly) {
    PlatUtils::select(false, true);
    writeConfig(Json::object());
    startFacade();
    log.clear();
    // On this platform the call ends in a single log line and needs no answer.
    QzUtils::showQzRealNameAuthPanel();
    EXPECT_EQ(log.texts(), (Lines{"[QzCommon]:当前平台不显示实名弹窗！"}));
}

TEST_F(QzUtilsTest, TheEditorToolOnlyLogs) {
    PlatUtils::select(false, true);
    writeConfig(Json::object());
    startFacade();
    log.clear();
    QzUtils::exitGame();
    QzUtils::vibrate(VibrateType::Short);
    QzUtils::vibrate(VibrateType::Long);
    // The calls below go to the tool directly and not through the facade, so a null tool has to
    // stop the test here.
    ASSERT_NE(QzUtils::qzTool, nullptr);
    QzUtils::qzTool->jumpMoreGame();
    QzUtils::qzTool->jumpPravicy();
    QzUtils::qzTool->ReportLevel("start", 3);
    QzUtils::goMiniGame("g42");
    EXPECT_EQ(log.texts(), (Lines{
                               "[QzCommon]:调用退出游戏功能",
                               "[QzCommon]:调用了短震动",
                               "[QzCommon]:调用了长震动",
                               "[QzCommon]:点击了更多游戏挂件",
                               "[QzCommon]:点击了隐私协议挂件",
                               "[QzCommon]:关卡上报：#levelStatus=start #level=3，成功！",
                               "[QzCommon]:跳转到小游戏 #gameId：g42",
                           }));
    // Asking to leave the game is only logged; the application is not told to quit.
    EXPECT_FALSE(engine().app().quitRequested);
}

// Off the phone a vibration becomes a game controller's rumble, which the
// window's backend plays: a short one for Short, a longer one otherwise.
TEST_F(QzUtilsTest, TheEditorToolsVibrationAsksForAControllerRumble) {
    PlatUtils::select(false, true);
    writeConfig(Json::object());
    startFacade();
    // Shows that start-up itself asked for no rumble, so the one taken next belongs to the short
    // vibration.
    EXPECT_FALSE(engine().input().takeRumble());
    QzUtils::vibrate(VibrateType::Short);
    const auto shortOne = engine().input().takeRumble();
    ASSERT_TRUE(shortOne);
    EXPECT_GT(shortOne->strength, 0.0f);
    QzUtils::vibrate(VibrateType::Long);
    // The short rumble was taken before the long one was requested, so the two cannot be mixed up.
    const auto longOne = engine().input().takeRumble();
    ASSERT_TRUE(longOne);
    EXPECT_GT(longOne->seconds, shortOne->seconds);
    EXPECT_FALSE(engine().input().takeRumble()) << "a rumble is played once";
}

TEST_F(QzUtilsTest, TheEditorToolAnswersDeviceInformationAtOnce) {
    writeConfig(Json::object());
    startFacade();
    Json data = {{"uid", -1}};
    std::vector<std::pair<bool, std::string>> answers;
    QzUtils::qzTool->getDeviceInfo(data,
                                   [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); });
    // No frame has run, so the callback was called inside getDeviceInfo, and exactly once.
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, "微信获取设备信息完成"}}));
    // The editor tool leaves the caller's data as it was.
    EXPECT_EQ(data, Json({{"uid", -1}}));
}

TEST_F(QzUtilsTest, TimeIsMillisecondsSinceTheEpoch) {
    // The clock is set by hand, so the result can be compared exactly; the value passes through
    // with no change of unit.
    QzClock::set(1'234'567'890'123);
    EXPECT_EQ(QzUtils::ConvertDateTimeToLong(), 1'234'567'890'123);
}

TEST_F(QzUtilsTest, UuidsAreFreshLowerCaseHex) {
    const std::string a = QzUtils::agenerteUUID();
    const std::string b = QzUtils::agenerteUUID();
    // The pattern must match the whole string: 32 hex digits with no hyphens and no capitals.
    EXPECT_THAT(a, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(b, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(a, b);
}

TEST_F(QzUtilsTest, AdParameTextForm) {
    engine::GameObject* parent = engine().scene().createGameObject("Game_1");
    // Made from a parent, the record has location 0; made from a location, as below, it has an
    // empty parent, -1 for all four sides and a scale of 1. The float 0.8f is printed as 0.8,
    // without its rounding digits.
    QzAdParame p(parent, 100, 500, -1, -1, 0.8f);
    EXPECT_EQ(p.toString(),
              "adParame: #location=0  #parent=Game_1 #left=100 #top=500 #right=-1 #bottom=-1 #scale=0.8");
    EXPECT_EQ(QzAdParame(3, true).toString(),
              "adParame: #location=3  #parent= #left=-1 #top=-1 #right=-1 #bottom=-1 #scale=1");
}

} // namespace
