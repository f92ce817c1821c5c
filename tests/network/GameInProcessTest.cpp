#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/AutoplayPlan.h"
#include "bot/AutoplayRun.h"
#include "core/Common.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/HeadlessBackend.h"
#include "network/support/ReferenceServerProgram.h"
#include "sdk/PlatUtils.h"
#include "sdk/QZLocalStorage.h"
#include "sdk/QzConstant.h"
#include "sdk/QzDeploymentSettings.h"
#include "sdk/QzUtils.h"
#include "sdk/support/AnalyticsServer.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"
#include "ui/MainUIPanel.h"

namespace {

using Json = nlohmann::ordered_json;

// The shipped game in this process, started as the program starts it, outside
// development mode, on the headless backend (no waiting between frames), its
// deployment settings in a config folder of its own, so that the SDK's state
// can be looked at while it talks to a server.
class GameInProcessTest : public testing::Test {
protected:
    void SetUp() override {
        useShippedGame();
        Common::Instance().isGame = false;
        Common::Instance().isIdle = false;
        PlatUtils::select(false, false);
        ::setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
        QzDeploymentSettings::forget();
        engine_.app().dataDir = (dir_.path() / "data").string();
        std::string error;
        ASSERT_TRUE(backend_.open(engine_, error)) << error;
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        PlatUtils::select(false, false);
    }

    // Short bounds unless the test keeps the shipped ones.
    void useServerAt(const std::string& baseUrl, bool shortBounds = true) {
        Json settings = {{"analytics_base_url", baseUrl}};
        if (shortBounds) {
            settings["connect_timeout_seconds"] = 1;
            settings["request_timeout_seconds"] = 1;
        }
        std::filesystem::create_directories(dir_.path() / "config" / "rollway");
        std::ofstream(dir_.path() / "config" / "rollway" / "deployment.json") << settings.dump();
    }
    void startGame() {
        PlayerDataMgr::Instance();
        ASSERT_NE(engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main")), nullptr);
    }
    void frame() {
        loop_.setFrameLimit(loop_.framesRun() + 1);
        std::string error;
        EXPECT_TRUE(loop_.run(error)) << error;
    }
    // Frames until done() holds; false if it did not within maxFrames.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 200000) {
        for (int i = 0; i < maxFrames && !done(); ++i) frame();
        return done();
    }
    bool menuUp() { return engine_.scene().findObjectOfType<MainUIPanel>() != nullptr; }
    bool bannerShown() { return engine_.scene().find("NativeBanner(Clone)") != nullptr; }

    TempDir dir_;
    engine::Engine engine_;
    engine::HeadlessBackend backend_;
    engine::GameLoop loop_{engine_, backend_};
};

TEST_F(GameInProcessTest, TheMenusBannerShowsOnceASlowLogInAnswers) {
    AnalyticsServer server;
    server.answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":5}})");
    server.hold();
    useServerAt(server.baseUrl(), false);
    startGame();
    ASSERT_TRUE(runUntil([&] { return menuUp() && !server.requests().empty(); }));
    // The menu is up and asked for its banner while the log-in is out.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FALSE(QzUtils::commonIsInit);
    EXPECT_FALSE(bannerShown());

    server.release();
    ASSERT_TRUE(runUntil([] { return QzUtils::commonIsInit; }));
    frame();
    EXPECT_TRUE(bannerShown());
}

TEST_F(GameInProcessTest, AfterALogInThatTimesOutTheGameIsInitialisedAndPlayable) {
    AnalyticsServer server;
    server.hold(); // past the one-second bound
    useServerAt(server.baseUrl());
    startGame();
    long long framesBeforeMenu = -1;
    ASSERT_TRUE(runUntil([&] {
        if (framesBeforeMenu < 0 && menuUp()) framesBeforeMenu = loop_.framesRun();
        return QzUtils::commonIsInit;
    }));
    server.release();
    // The loading bar filled and the menu opened while the log-in waited:
    // frames never waited for the network.
    ASSERT_GE(framesBeforeMenu, 0);
    EXPECT_LT(framesBeforeMenu, loop_.framesRun());
    frame();
    EXPECT_TRUE(menuUp());
    EXPECT_TRUE(bannerShown());
}

TEST_F(GameInProcessTest, APlayedLevelArrivesAsItsStartAndWinReports) {
    std::ifstream shipped(std::string(ROLLWAY_SOURCE_ASSETS) + "/QzConfig/deployment.json");
    ReferenceServerProgram server(dir_.path(), Json{{"cipher", Json::parse(shipped)["cipher"]}});
    ASSERT_TRUE(server.listening()) << server.program().errors();
    useServerAt(server.baseUrl());
    startGame();
    // A player reaches a level seconds after the start, long after the
    // log-in's answer; these frames take far less than its round trip.
    ASSERT_TRUE(runUntil([] { return QZLocalStorage::getInt(QzConstant::ST_KEY_UID, -1) != -1; }));
    std::string error;
    const auto plan = AutoplayPlan::parse("sky:1-1", error);
    ASSERT_TRUE(plan) << error;
    AutoplayRun bot(*plan);
    loop_.setInputFeed([&bot](engine::Engine& running) { bot.feed(running.input()); });
    ASSERT_TRUE(runUntil([&] { return bot.done(); }, 60 * 300));
    ASSERT_TRUE(bot.allWon());
    ASSERT_TRUE(eventually([&] { return server.query("SELECT body FROM reports WHERE path = 'ae/glevel'").size() >= 2; }));

    const auto logins = server.query("SELECT uuid, uid FROM logins");
    ASSERT_EQ(logins.size(), 1u);
    const auto rows = server.query("SELECT body FROM reports WHERE path = 'ae/glevel' ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    int status = 1;
    for (const auto& row : rows) {
        const Json body = Json::parse(row[0]);
        std::vector<std::string> members;
        for (const auto& [key, value] : body.items()) members.push_back(key);
        EXPECT_THAT(members, testing::ElementsAre("level_id", "status", "time", "app_id", "sdk_version", "app_type",
                                                  "country", "uuid", "uid", "is_aes"));
        EXPECT_EQ(body["level_id"], 1);
        EXPECT_EQ(body["status"], status++) << "1 the start, 2 the win";
        EXPECT_EQ(body["app_id"], "rollway_desktop");
        EXPECT_EQ(body["sdk_version"], "1.0.8");
        EXPECT_EQ(body["app_type"], 3);
        EXPECT_EQ(body["country"], "CN");
        EXPECT_EQ(body["uuid"], logins[0][0]);
        EXPECT_EQ(std::to_string(body["uid"].get<int>()), logins[0][1]);
        EXPECT_EQ(body["is_aes"], false);
        EXPECT_TRUE(body["time"].is_number_integer());
    }
}

} // namespace
