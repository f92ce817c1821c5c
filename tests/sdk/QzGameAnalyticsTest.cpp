/*
 * Checks how game events turn into reports: host calls on Android, HTTP posts to a local test
 * server elsewhere, and nothing at all in development mode. A log-in comes first and supplies the
 * player id that later bodies carry. Level and custom events are posted as they happen, while ad
 * events collect in QzGameAnalytics::eventAdList and leave as one batch on a timed task, with
 * isProcessQueue set until the answer is in. The tests therefore start the facade, raise events,
 * run frames until the server or the log shows a result, and compare bodies as exact text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "sdk/QZLocalStorage.h"
#include "sdk/QzAESUtils.h"
#include "sdk/QzConstant.h"
#include "sdk/QzGameAnalytics.h"
#include "sdk/support/SdkTest.h"

using testing::HasSubstr;
using testing::StartsWith;

namespace {

using Call = RecordingHost::Call;
using Calls = std::vector<Call>;

class QzGameAnalyticsTest : public SdkTest {
protected:
    // The members every request ends or starts with, for the test
    // configuration's application id.
    static std::string staticMembers(const std::string& uuid, int uid) {
        // Bodies are compared as text, so the member order here matters as much as the values. The
        // uid is -1 until a log-in has stored one, and kServerUid afterwards.
        return R"("app_id":"rollway-test","sdk_version":"1.0.8","app_type":3,"country":"CN","uuid":")" + uuid +
               R"(","uid":)" + std::to_string(uid) + R"(,"is_aes":false)";
    }
    static std::string storedUuid() { return QZLocalStorage::getString(QzConstant::ST_KEY_UUID); }

    // The "data" fields the server got at path, in order.
    std::vector<std::string> sent(const std::string& path) const {
        std::vector<std::string> out;
        // The order is that of arrival at the server, which for requests in flight together need
        // not be the order of sending.
        for (const auto& r : server->requestsTo(path)) out.push_back(r.data);
        return out;
    }
    // Until the server got `count` requests at path.
    void awaitRequests(const std::string& path, std::size_t count) {
        // A failed ASSERT inside a helper leaves only the helper, and the calling test runs on.
        // Callers that index into the requests afterwards rely on this wait having succeeded.
        ASSERT_TRUE(runUntil([&] { return server->requestsTo(path).size() >= count; })) << path;
    }
    // Until the batch in flight has its answer.
    void awaitBatchAnswer() { ASSERT_TRUE(runUntil([] { return !QzGameAnalytics::isProcessQueue; })); }
    // Ten seconds of game time in steps that add up exactly.
    void passTenSeconds() { runFrames(40, 0.25f); }
};

TEST_F(QzGameAnalyticsTest, TheGameOverAdFollowsTheConfiguredRule) {
    // Location 6 is not level 6: the cases for levels 7 and 9 reach this interstitial as well. It
    // is what remains when the automatic video does not apply.
    const Json sixShowsInterstitials = {
        {{"location", 6}, {"show_banner_ad", false}, {"show_intersitial_ad", true}}};
    // The video needs both a matching result and a level divisible by the interval. Winning 6
    // gives 6 % 3 = 0 and a rewarded video; winning 7 leaves 1 and falls back to the interstitial,
    // as does losing 6.
    const Json everyThirdWinRewarded = {{"auto_video_interval", 3},
                                        {"auto_video_show_type", "success"},
                                        {"auto_video_type", "reward_video"},
                                        {"ad_location_configs", sixShowsInterstitials}};
    // No auto_video_type is given here, and the video is then the full-screen one: losing 9 (9 % 3
    // = 0) shows it, winning 9 does not.
    const Json everyThirdLossVideo = {{"auto_video_interval", 3},
                                      {"auto_video_show_type", "fail"},
                                      {"ad_location_configs", sixShowsInterstitials}};
    const Json noInterval = {{"ad_location_configs", sixShowsInterstitials}};
    struct Case {
        const char* name;
        Json config;
        bool win;
        int level;
        const char* ad;
    };
    const Case cases[] = {
        {"rewarded after winning 6", everyThirdWinRewarded, true, 6, "showVideo"},
        {"not after losing 6", everyThirdWinRewarded, false, 6, "showInterstitial"},
        {"not after winning 7", everyThirdWinRewarded, true, 7, "showInterstitial"},
        {"full-screen video after losing 9", everyThirdLossVideo, false, 9, "showFullScreenVideo"},
        {"not after winning 9", everyThirdLossVideo, true, 9, "showInterstitial"},
        {"interstitial without an interval (win)", noInterval, true, 6, "showInterstitial"},
        {"interstitial without an interval (loss)", noInterval, false, 6, "showInterstitial"},
    };
    for (const Case& c : cases) {
        // The configuration is taken up at start-up, so each case needs a new engine, and the
        // calls made while starting are cleared to allow an exact comparison.
        restartEngine();
        useAndroid(c.config);
        startFacade();
        host->calls.clear();
        if (c.win)
            QzGameAnalytics::GameWin(c.level, "Game_Sky");
        else
            QzGameAnalytics::GameFail(c.level, "Game_Sky");
        // Comparing the whole list also fixes the order, the ad before the level report, and rules
        // out further calls.
        EXPECT_EQ(host->calls, (Calls{{c.ad, {}}, {"eventLevel", {c.level, c.win ? "complete" : "fail", "Game_Sky"}}}))
            << c.name;
    }
}

TEST_F(QzGameAnalyticsTest, OnAndroidEveryReportIsAHostCall) {
    useAndroid(Json::object());
    startFacade();
    host->calls.clear();
    // An empty scene name is left out of the host call altogether, so this gives two arguments
    // where the next line gives three.
    QzGameAnalytics::GameStart(4, "");
    QzGameAnalytics::GameStart(4, "Game_Water");
    QzGameAnalytics::EventWithName("点击了互推");
    QzGameAnalytics::EventWithNameAndstringValue("skin", "red");
    QzGameAnalytics::EventWithNameAndIntValue("coins", 2.5f);
    QzGameAnalytics::EventWithNameAndJsonValue("shop", Json{{"tab", 1}});
    EXPECT_EQ(host->calls, (Calls{{"eventLevel", {4, "start"}},
                                  {"eventLevel", {4, "start", "Game_Water"}},
                                  {"eventWithName", {"点击了互推"}},
                                  {"eventWithNameAndstringValue", {"skin", "red"}},
                                  {"eventWithNameAndIntValue", {"coins", 2.5f}},
                                  {"eventWithNameAndJsonValue", {"shop", R"({"tab":1})"}}}));
}

TEST_F(QzGameAnalyticsTest, RequestBodiesListTheirMembersInOrder) {
    writeConfig(Json::object());
    startFacadeLoggedIn();
    const std::string uuid = storedUuid();
    // The first log-in goes out before the server has assigned an id, hence uid -1. Its answer
    // supplies kServerUid, which the tail of the later bodies uses.
    EXPECT_EQ(sent("/as/login/v2"), std::vector<std::string>{"{" + staticMembers(uuid, -1) + "}"});

    const std::string t = std::to_string(kStart);
    const std::string tail = staticMembers(uuid, kServerUid) + "}";
    QzGameAnalytics::GameStart(5, "Game_Sky");
    QzGameAnalytics::EventWithName("点击了互推");
    QzGameAnalytics::EventWithNameAndstringValue("skin", "red");
    QzGameAnalytics::EventWithNameAndIntValue("coins", 0.1f);
    QzGameAnalytics::EventWithNameAndJsonValue("shop", Json{{"tab", 1}});
    // Requests in flight together may arrive in any order.
    awaitRequests("/ae/glevel", 1);
    awaitRequests("/ae/event", 4);
    EXPECT_EQ(sent("/ae/glevel"), std::vector<std::string>{R"({"level_id":5,"status":1,"time":)" + t + "," + tail});
    // event_value_type tells the server how to read event_value: 0 for no value, 1 for a number, 2
    // for text and 3 for JSON passed as an escaped string. The float 0.1f has to appear as 0.1;
    // widened plainly to a double it would print as 0.10000000149.
    EXPECT_THAT(sent("/ae/event"),
                testing::UnorderedElementsAre(
                    R"({"event_key":"点击了互推","event_type":2,"event_value_type":0,)" + tail,
                    R"({"event_key":"skin","event_type":2,"event_value":"red","event_value_type":2,)" + tail,
                    R"({"event_key":"coins","event_type":2,"event_value":0.1,"event_value_type":1,)" + tail,
                    R"({"event_key":"shop","event_type":2,"event_value":"{\"tab\":1}","event_value_type":3,)" +
                        tail));

    // Three shapes of ad event: without details, with full details, and with an empty id. The
    // empty id drops the outer ad_id member, but ad_info still carries "adId":"".
    QzGameAnalytics::EventAd(VnAdType::BANNER, VnAdStatus::SHOW_SUCCESS);
    QzGameAnalytics::EventAdWithObj(VnAdType::REWARD_VIDEO, VnAdStatus::REWARD_FAIL,
                                    AdEventParameter("id-1", 3, "no fill", "t"));
    QzGameAnalytics::EventAdWithObj(VnAdType::INTERSTITIAL, VnAdStatus::CLICK, AdEventParameter(""));
    // Unlike the reports above, these stay queued until the timed task runs, so game time has to
    // pass before the server can see them.
    passTenSeconds();
    awaitRequests("/ae/ad", 1);
    const std::string events =
        R"([{"ad_type":1,"ad_status":3,"time":)" + t +
        R"(},{"ad_type":3,"ad_status":7,"ad_id":"id-1","ad_info":{"adId":"id-1","code":3,"msg":"no fill","tag":"t"},"time":)" +
        t + R"(},{"ad_type":2,"ad_status":5,"ad_info":{"adId":""},"time":)" + t + "}]";
    // ad_data is a string that contains JSON, not a nested array. Wrapping the text in Json and
    // dumping it adds the quotes and escapes. In this body the static members come first, in the
    // others last.
    EXPECT_EQ(sent("/ae/ad"), std::vector<std::string>{"{" + staticMembers(uuid, kServerUid) +
                                                       R"(,"ad_data":)" + Json(events).dump() + "}"});
}

TEST_F(QzGameAnalyticsTest, EncipheredReportsCarryTheBase64CiphertextAndSayIsAesTrue) {
    writeConfig(Json::object());
    useServer();
    Json settings = {{"analytics_base_url", server->baseUrl()},
                     {"encipher_reports", true},
                     {"cipher",
                      {{"password", "pcovnerq90716284"},
                       {"salt", "Wn7pRt1qYc5hFd9sKb2xVw=="},
                       {"iv", "Tq2mHs8wLp0cXe3vNa6bZg=="}}}};
    // Written after useServer(), whose address it needs, and before startFacade(), so that the
    // log-in is already enciphered.
    writeDeploymentSettings(settings);
    startFacade();
    ASSERT_TRUE(runUntil([] { return QzUtils::commonIsInit; }));
    QzGameAnalytics::GameStart(2, "Game_Sky");
    awaitRequests("/ae/glevel", 1);
    const std::string uuid = storedUuid();
    auto plain = [](std::string members) {
        // Gives the text expected after deciphering, which differs from the usual members only in
        // the is_aes flag. The flag must be present: replace() throws if find() returns npos.
        const std::string from = R"("is_aes":false)";
        return members.replace(members.find(from), from.size(), R"("is_aes":true)");
    };
    const std::string login = sent("/as/login/v2").at(0);
    // The Base64 alphabet has no brace, so finding one would mean that the JSON went out
    // unenciphered.
    EXPECT_EQ(login.find('{'), std::string::npos) << "sent in the clear: " << login;
    EXPECT_EQ(QzAESUtils::AESDecrypt(login), "{" + plain(staticMembers(uuid, -1)) + "}");
    EXPECT_EQ(QzAESUtils::AESDecrypt(sent("/ae/glevel").at(0)),
              R"({"level_id":2,"status":1,"time":)" + std::to_string(kStart) + "," +
                  plain(staticMembers(uuid, kServerUid)) + "}");
    EXPECT_EQ(QZLocalStorage::getInt(QzConstant::ST_KEY_UID, -1), kServerUid);
}

TEST_F(QzGameAnalyticsTest, LevelObjectsNumberTheirStatus) {
    struct Case {
        const char* status;
        const char* json;
    };
    // The four known words map to 1 to 4. An unknown one such as "paused" leaves the status member
    // out instead of sending a made-up number.
    for (Case c : {Case{"start", R"({"level_id":3,"status":1,"time":1700000000000})"},
                   Case{"complete", R"({"level_id":3,"status":2,"time":1700000000000})"},
                   Case{"fail", R"({"level_id":3,"status":3,"time":1700000000000})"},
                   Case{"skip", R"({"level_id":3,"status":4,"time":1700000000000})"},
                   Case{"paused", R"({"level_id":3,"time":1700000000000})"}})
        EXPECT_EQ(EventLevelInfo(3, c.status).toJsonData().dump(), c.json) << c.status;
}

TEST_F(QzGameAnalyticsTest, TheInstallationKeepsItsUuidAcrossRunsAndANewOneGetsAnother) {
    writeConfig(Json::object());
    startFacadeLoggedIn();
    restartEngine();
    // Opening the same database again stands for a second run of one installation. The uuid must
    // come back from it, and so must the uid stored by the first log-in.
    openStore(assets() / "settings.db");
    startFacadeLoggedIn();
    const auto firstInstall = server->requestsTo("/as/login/v2");
    ASSERT_EQ(firstInstall.size(), 2u);
    const Json run1 = Json::parse(firstInstall[0].data);
    const Json run2 = Json::parse(firstInstall[1].data);
    EXPECT_TRUE(std::regex_match(run1["uuid"].get<std::string>(), std::regex("[0-9a-f]{32}"))) << run1["uuid"];
    EXPECT_EQ(run2["uuid"], run1["uuid"]);
    EXPECT_EQ(run1["uid"], -1);
    EXPECT_EQ(run2["uid"], kServerUid);

    restartEngine();
    // An empty database stands for a new installation, which makes its own uuid and logs in with
    // uid -1 again, even though the same server has already handed out an id.
    openStore(assets() / "fresh-install.db");
    startFacadeLoggedIn();
    const Json run3 = Json::parse(server->requestsTo("/as/login/v2").at(2).data);
    EXPECT_NE(run3["uuid"], run1["uuid"]);
    EXPECT_EQ(run3["uid"], -1);
}

TEST_F(QzGameAnalyticsTest, AFailedBatchGoesAgainWithTheEventsQueuedSince) {
    writeConfig(Json::object());
    startFacadeLoggedIn();
    // The HTTP status is a success but the body's code is not 0, which counts as a refused batch.
    // The three events must stay in the list.
    server->answer("/ae/ad", 200, R"({"code":1})");
    auto queue = [](VnAdStatus status) { QzGameAnalytics::EventAd(VnAdType::BANNER, status); };
    auto statusesSent = [&](std::size_t request) {
        std::vector<int> out;
        // Two parses are needed: the first opens the request body, the second the JSON text held
        // as a string in ad_data.
        for (const auto& e : Json::parse(Json::parse(server->requestsTo("/ae/ad").at(request).data)["ad_data"].get<std::string>()))
            out.push_back(e["ad_status"].get<int>());
        return out;
    };
    for (auto s : {VnAdStatus::REQUEST, VnAdStatus::REQUEST_SUCCESS, VnAdStatus::REQUEST_FAIL}) queue(s);
    passTenSeconds();
    awaitRequests("/ae/ad", 1);
    awaitBatchAnswer();
    EXPECT_EQ(statusesSent(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(QzGameAnalytics::eventAdList.size(), 3u);

    for (auto s : {VnAdStatus::SHOW_SUCCESS, VnAdStatus::SHOW_FAIL}) queue(s);
    server->answer("/ae/ad", 200, R"({"code":0})");
    // The answer is held before the timer fires, so the batch is certain to be still in flight
    // when the click is queued. Without that the answer could come first and the overlap would go
    // untested.
    server->hold();
    passTenSeconds();
    ASSERT_TRUE(runUntil([&] { return server->requestsTo("/ae/ad").size() == 2; }));
    queue(VnAdStatus::CLICK); // while the batch is away
    server->release();
    awaitBatchAnswer();
    EXPECT_EQ(statusesSent(1), (std::vector<int>{0, 1, 2, 3, 4}));
    // Success removes the events that were sent and not the whole list: six were queued, five went
    // out, and the click that came in between remains for the next batch.
    ASSERT_EQ(QzGameAnalytics::eventAdList.size(), 1u);
    EXPECT_EQ(QzGameAnalytics::eventAdList[0].adStatus, VnAdStatus::CLICK);

    passTenSeconds();
    awaitRequests("/ae/ad", 3);
    awaitBatchAnswer();
    EXPECT_EQ(statusesSent(2), (std::vector<int>{5}));
    EXPECT_TRUE(QzGameAnalytics::eventAdList.empty());
    passTenSeconds();
    EXPECT_FALSE(QzGameAnalytics::isProcessQueue) << "an empty queue sends nothing";
}

TEST_F(QzGameAnalyticsTest, AnAdEventAnswerPastTheBoundsKeepsTheBatchAndSaysWhereItWentWrong) {
    struct Case {
        const char* name;
        std::string answer;
        const char* says;
    };
    // Each answer starts with "code":0, yet the batch may not count as accepted, because the rest
    // can't be read. 1e400 exceeds the largest double, about 1.8e308. In the cut-short text
    // element 0 is read and the input ends where element 1 should be, hence /x/1.
    const Case cases[] = {
        {"a number past a double", R"({"code":0,"n":1e400})", "[QzCommon]:[VnAnalytics] --- ae/ad at /n: "},
        {"nested 100000 deep", R"({"code":0,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "[QzCommon]:[VnAnalytics] --- ae/ad at /x/0/0/0/0/0/0/0/0/0/0/"},
        {"cut short", R"({"code":0,"x":[1,)", "[QzCommon]:[VnAnalytics] --- ae/ad at /x/1: malformed JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartEngine();
        // A database of its own makes each case a fresh installation, with no state left by the
        // case before.
        openStore(assets() / (std::string(c.name) + ".db"));
        writeConfig(Json::object());
        startFacadeLoggedIn();
        server->answer("/ae/ad", 200, c.answer);
        QzUtils::directShowLog = true;
        log.clear();
        QzGameAnalytics::EventAd(VnAdType::BANNER, VnAdStatus::REQUEST);
        passTenSeconds();
        awaitRequests("/ae/ad", 1);
        awaitBatchAnswer();
        EXPECT_EQ(QzGameAnalytics::eventAdList.size(), 1u) << "the events go again with the next batch";
        EXPECT_EQ(log.startingWith(c.says).size(), 1u);
        EXPECT_TRUE(log.contains("[QzCommon]:[VnAnalytics] --- 上报广告事件队列失败！"));
    }
}

TEST_F(QzGameAnalyticsTest, DevelopmentModeSendsNothingAndTheLogInAnswersAtOnce) {
    PlatUtils::select(false, true);
    writeConfig(Json::object());
    useServer();
    startFacade();
    // No frame has run since startFacade(), so in this mode the SDK must be ready by the time that
    // call returns.
    EXPECT_TRUE(QzUtils::commonIsInit);
    std::vector<std::pair<bool, std::string>> answers;
    QzGameAnalytics::login([&](bool ok, const std::string& text) { answers.emplace_back(ok, text); });
    // Also checked without running a frame: the callback has to be called inside login() itself,
    // with success and an empty text.
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, ""}}));

    QzGameAnalytics::GameStart(1, "Game_Sky");
    QzGameAnalytics::GameWin(1, "Game_Sky");
    QzGameAnalytics::EventWithName("点击了互推");
    QzGameAnalytics::EventAd(VnAdType::BANNER, VnAdStatus::REQUEST);
    passTenSeconds();
    passTenSeconds();
    // The condition can't come true, so this merely lets time pass for a stray request to arrive.
    // Its result is ignored on purpose.
    runUntil([] { return false; }, 20);
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(QzGameAnalytics::eventAdList.empty());
    // One line for each of the four reports above: start, win, custom event and ad event. The log
    // was not cleared after start-up, so the count also shows that neither log-in adds such a
    // line.
    EXPECT_EQ(log.count("[QzCommon]:[VnAnalytics] --- 测试模式下，不进行服务器上报！"), 4);
}

TEST_F(QzGameAnalyticsTest, OnlyACodeZeroLogInStoresTheIdAndTakesTheServerConfiguration) {
    // Three markers that show whether app_data was taken over: the console switch, an interval of
    // 2 against the local 9, and a key that must not turn up in the log.
    const Json appData = {{"show_log_to_console", true}, {"auto_video_interval", 2}, {"ad_key", "s3cr3t"}};
    struct Case {
        const char* name;
        std::string answer;
        bool accepted;
        const char* errorLine; // empty: none
    };
    // Acceptance needs code 0, an integer uid within 32 bits and a readable body. The range must
    // be checked before narrowing: the low 32 bits of 2^40 are all 0, and 2^64 - 1 doesn't even
    // fit a signed 64-bit integer, so it would turn into -1 if cast.
    const Case cases[] = {
        {"code 0", Json{{"code", 0}, {"data", {{"uid", 42}}}, {"app_data", appData}}.dump(), true, ""},
        {"another code", Json{{"code", 5}, {"data", {{"uid", 42}}}, {"app_data", appData}}.dump(), false, ""},
        {"no uid", Json{{"code", 0}, {"app_data", appData}}.dump(), false,
         "[QzCommon]:[VnAnalytics] --- 登录返回缺少整数 data.uid，不更新玩家标识"},
        // A 32-bit entry would keep 2^40 as 0, another player's id.
        {"uid of 2^40", Json{{"code", 0}, {"data", {{"uid", 1LL << 40}}}, {"app_data", appData}}.dump(), false,
         "[QzCommon]:[VnAnalytics] --- 登录返回的 data.uid 超出可保存的范围：1099511627776，不更新玩家标识"},
        {"uid below the 32-bit range", Json{{"code", 0}, {"data", {{"uid", -(1LL << 33)}}}}.dump(), false,
         "[QzCommon]:[VnAnalytics] --- 登录返回的 data.uid 超出可保存的范围：-8589934592"},
        {"uid of 2^64 - 1", R"({"code":0,"data":{"uid":18446744073709551615}})", false,
         "[QzCommon]:[VnAnalytics] --- 登录返回的 data.uid 超出可保存的范围：18446744073709551615"},
        {"not JSON", "<html>", false, "[QzCommon]:[VnAnalytics] --- 登录返回的不是JSON对象"},
        // Copied whole into the configuration, this once overflowed the stack.
        {"app_data nested 100000 deep",
         R"({"code": 0, "data": {"uid": 42}, "app_data": {"a": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}}",
         false, "[QzCommon]:[VnAnalytics] --- 登录返回的不是JSON对象"},
    };
    for (const Case& c : cases) {
        restartEngine();
        openStore(assets() / (std::string(c.name) + ".db"));
        writeConfig({{"auto_video_interval", 9}});
        useServer().answer("/as/login/v2", 200, c.answer);
        QzUtils::directShowLog = true;
        log.clear();
        startFacadeLoggedIn();
        // Expected for refused log-ins too: an answer did arrive, so start-up goes on, and only
        // the id and the configuration are withheld.
        EXPECT_TRUE(log.contains("[QzCommon]:测试模式拉取配置成功")) << c.name;
        // The -1 is the default handed to getInt, so a refused log-in shows up as an entry that
        // was not stored.
        EXPECT_EQ(QZLocalStorage::getInt(QzConstant::ST_KEY_UID, -1), c.accepted ? 42 : -1) << c.name;
        EXPECT_EQ(QzUtils::getConfigIntValue("auto_video_interval", -1), c.accepted ? 2 : 9) << c.name;
        EXPECT_EQ(QzUtils::show_log_to_console, c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(log.contains("[QzCommon]:[VnAnalytics] --- 登录成功! >>result:{code,data,app_data} #uid=42"));
        }
        if (*c.errorLine) {
            EXPECT_EQ(log.startingWith(c.errorLine).size(), 1u) << c.name;
        }
        if (std::string(c.name) == "app_data nested 100000 deep") {
            EXPECT_EQ(log.startingWith("[QzCommon]:[VnAnalytics] --- as/login/v2 at /app_data/a/0/0/0/").size(), 1u);
        }
        // The answer carries the configuration: it never reaches the log.
        for (const std::string& line : log.texts()) EXPECT_THAT(line, testing::Not(HasSubstr("s3cr3t"))) << c.name;
        // Time enough for the ad-event task to fall due once, if the log-in has started it.
        passTenSeconds();
        EXPECT_EQ(log.startingWith("[QzCommon]:[VnAnalytics] --- 处理广告事件队列").size(), c.accepted ? 1u : 0u)
            << c.name << ": the ad-event task runs only after a successful log-in";
    }
}

TEST_F(QzGameAnalyticsTest, WithoutAServerTheGameStartsAndEachReportFailsOnce) {
    writeConfig(Json::object());
    QzUtils::directShowLog = true;
    startFacade();
    // A failed log-in must still complete the start-up, otherwise the game would wait for a server
    // that isn't there.
    ASSERT_TRUE(runUntil([] { return QzUtils::commonIsInit; }));
    EXPECT_TRUE(log.contains("[QzCommon]:[VnAnalytics] --- 登录失败!"));
    ASSERT_EQ(log.count("[QzCommon]:测试模式拉取配置失败"), 1);

    QzGameAnalytics::GameWin(3, "Game_Sky");
    ASSERT_TRUE(runUntil([&] { return !log.startingWith("[QzCommon]:[VnAnalytics] --- 上报关卡事件失败:").empty(); }));
    // Thirty more seconds of game time, in which a retry of the failed report would add a second
    // line to the list checked next.
    for (int i = 0; i < 3; ++i) passTenSeconds();
    EXPECT_THAT(log.startingWith("[QzCommon]:[VnAnalytics] --- 上报关卡事件失败:"),
                testing::ElementsAre(HasSubstr("Couldn't connect to server")));
    EXPECT_EQ(log.startingWith("[QzCommon]:[VnAnalytics] --- connect:").size(), 2u) << "the log-in and the win";
    EXPECT_TRUE(log.startingWith("[QzCommon]:[VnAnalytics] --- 处理广告事件队列").empty());
}

} // namespace
