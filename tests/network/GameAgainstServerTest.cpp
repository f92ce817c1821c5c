#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "network/support/Program.h"
#include "network/support/ReferenceServerProgram.h"
#include "support/TempDir.h"

using testing::Each;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

using Json = nlohmann::ordered_json;

// The line the SDK prints once initialised, when "show_log_to_console" is on.
constexpr const char* kInitialisedLine = "[QzCommon]:组件配置初始化完成，执行广告配置初始化！";
// An Error line the main menu's banner prints after initialisation when the
// server's configuration gives this key a value that is not a number.
constexpr const char* kBannerAfterInitLine = "[QzCommon]:配置参数first_show_ad_time的值“soon”不是数字，使用默认值0";

Json shippedCipher() {
    std::ifstream in(std::string(ROLLWAY_SOURCE_ASSETS) + "/QzConfig/deployment.json");
    return Json::parse(in)["cipher"];
}

// The game as a publisher runs it against a server: the real `rollway`
// program, headless, outside development mode, its deployment settings in a
// config folder of its own (XDG_CONFIG_HOME) and its save in `data`.
class GameAgainstServerTest : public testing::Test {
protected:
    std::unique_ptr<Program> startGame(const Json& deployment, const std::string& name) {
        const auto config = dir_.path() / "config";
        std::filesystem::create_directories(config / "rollway");
        std::ofstream(config / "rollway" / "deployment.json") << deployment.dump();
        auto game = std::make_unique<Program>(
            std::vector<std::string>{ROLLWAY_GAME_PROGRAM, "--headless", "--data-dir", (dir_.path() / "data").string()},
            std::map<std::string, std::string>{{"XDG_CONFIG_HOME", config.string()}}, dir_.path() / name);
        EXPECT_TRUE(game->started());
        return game;
    }
    // Short bounds, so that a failed log-in does not keep a test waiting.
    static Json deploymentFor(const std::string& baseUrl) {
        return {{"analytics_base_url", baseUrl}, {"connect_timeout_seconds", 1}, {"request_timeout_seconds", 2}};
    }
    std::unique_ptr<ReferenceServerProgram> startServer(const Json& appData) {
        auto server = std::make_unique<ReferenceServerProgram>(
            dir_.path(), Json{{"app_data", appData}, {"cipher", shippedCipher()}});
        EXPECT_TRUE(server->listening()) << server->program().errors();
        return server;
    }
    static std::string one(const ReferenceServerProgram& server, const std::string& sql) {
        const auto rows = server.query(sql);
        return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<" + std::to_string(rows.size()) + " rows>";
    }

    TempDir dir_;
};

TEST_F(GameAgainstServerTest, TheLogInKeepsThePlayerIdAndOnlyLinesAfterInitialisationPrint) {
    auto server = startServer({{"show_log_to_console", true}, {"first_show_ad_time", "soon"}});
    {
        auto game = startGame(deploymentFor(server->baseUrl()), "first");
        ASSERT_TRUE(eventually([&] { return game->printed(kBannerAfterInitLine); })) << game->errors();
        EXPECT_TRUE(game->running());
        const auto lines = game->errorLines();
        // Nothing from before initialisation, the start-up's Info lines
        // included; the engine's own debug lines stay quiet.
        EXPECT_EQ(lines.front(), kInitialisedLine);
        EXPECT_THAT(lines, Each(StartsWith("[QzCommon]:")));
        EXPECT_FALSE(game->printed("[QzCommon]:Qz广告组件， 版本：1.0.8 init"));
    }
    const auto first = server->query("SELECT uuid, uid_sent, uid FROM logins");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0][0].size(), 32u) << "a fresh installation's uuid";
    EXPECT_EQ(first[0][1], "-1");
    EXPECT_EQ(first[0][2], "1");

    auto again = startGame(deploymentFor(server->baseUrl()), "second");
    ASSERT_TRUE(eventually([&] { return again->printed(kBannerAfterInitLine); })) << again->errors();
    const auto both = server->query("SELECT uuid, uid_sent, uid FROM logins ORDER BY id");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1], (std::vector<std::string>{first[0][0], "1", "1"})) << "the same uuid and the id it was given";
    EXPECT_EQ(one(*server, "SELECT COUNT(*) FROM players"), "1");
}

TEST_F(GameAgainstServerTest, WithTheSwitchOffOnlyErrorLinesPrintAfterInitialisation) {
    auto server = startServer({{"show_log_to_console", false}, {"first_show_ad_time", "soon"}});
    auto game = startGame(deploymentFor(server->baseUrl()), "game");
    ASSERT_TRUE(eventually([&] { return game->printed(kBannerAfterInitLine); })) << game->errors();
    EXPECT_THAT(game->errorLines(), Each(kBannerAfterInitLine));
}

TEST_F(GameAgainstServerTest, EncipheredReportsRoundTrip) {
    auto server = startServer({{"show_log_to_console", true}, {"first_show_ad_time", "soon"}});
    Json deployment = deploymentFor(server->baseUrl());
    deployment["encipher_reports"] = true;
    auto game = startGame(deployment, "game");
    ASSERT_TRUE(eventually([&] { return game->printed(kBannerAfterInitLine); })) << game->errors();
    const auto logins = server->query("SELECT enciphered, body FROM logins");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0][0], "1");
    EXPECT_EQ(Json::parse(logins[0][1])["is_aes"], true);
    EXPECT_TRUE(game->printed(kInitialisedLine)) << "the game read the answer's app_data";
}

// A loopback port that takes connections and never answers them.
class SilentPort {
public:
    SilentPort() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(socket_, 16);
        socklen_t size = sizeof a;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(socket_); }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// A server that answers every request with something that is not JSON.
class GarbageServer {
public:
    GarbageServer() {
        server_.Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\x89PNG garbage <html>", "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~GarbageServer() {
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(GameAgainstServerTest, AServerThatHoldsAnswersGarbageOrIsAbsentLeavesTheGameRunning) {
    SilentPort silent;
    GarbageServer garbage;
    int closedPort = 0;
    {
        SilentPort gone; // its port is closed again once it goes
        closedPort = std::stoi(gone.baseUrl().substr(17));
    }
    struct Case {
        const char* name;
        std::string baseUrl;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"holding its answer", silent.baseUrl(), {"[QzCommon]:测试模式拉取配置失败"}},
        {"answering garbage", garbage.baseUrl(), {"[QzCommon]:[VnAnalytics] --- 登录返回的不是JSON对象"}},
        {"absent", "http://127.0.0.1:" + std::to_string(closedPort) + "/", {"[QzCommon]:测试模式拉取配置失败"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = startGame(deploymentFor(c.baseUrl), "game");
        ASSERT_TRUE(eventually([&] { return !game->errorLines().empty(); })) << "no error line";
        // Still running once the error is out; its lines are the error only.
        ASSERT_TRUE(eventually([&] { return game->errorLines() == c.errors; }, 5)) << game->errors();
        EXPECT_TRUE(game->running());
        const int status = game->stop();
        // A TERM ends a headless run at its next frame, in order.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "it ran until stopped";
    }
}

} // namespace
