/*
 * Checks where deployment settings come from and how two sources combine: the file shipped among
 * the game's assets, and a user's file whose members override it one by one. The fixture writes a
 * small shipped file, the tests add a user file, and both are seen through
 * QzDeploymentSettings::current(). A user file that can't be used has to leave the shipped values
 * in force and produce a single log line. Files are written before current() is called, because
 * the settings are shared static state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "sdk/QzDeploymentSettings.h"
#include "sdk/QzUtils.h"
#include "sdk/support/SdkTest.h"

using testing::HasSubstr;
using testing::Not;

namespace {

class QzDeploymentSettingsTest : public SdkTest {
protected:
    // Placed in the damaged user files so the log can be searched for it. It differs from the
    // shipped password, so a match could only come from the user's file.
    static constexpr const char* kSecret = "s3cr3t-pass";
    void SetUp() override {
        SdkTest::SetUp();
        writeDeploymentSettings({{"analytics_base_url", "http://shipped.example/"},
                                 {"cipher", {{"password", "shipped-pass"}, {"salt", "c2FsdA=="}, {"iv", "aXY="}}}});
    }
};

TEST_F(QzDeploymentSettingsTest, TheUsersFileLivesInTheConfigFolder) {
    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(QzDeploymentSettings::userFile(), "/xdg/rollway/deployment.json");
    ::unsetenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (!home.empty()) {
        EXPECT_EQ(QzDeploymentSettings::userFile(), home + "/.config/rollway/deployment.json");
    }
}

TEST_F(QzDeploymentSettingsTest, TheGameShipsAnUnencipheredLoopbackServerAndBoundsUnderFifteenSeconds) {
    engine::Resources::setRoots({ROLLWAY_SOURCE_ASSETS});
    // The settings are dropped after the roots change and before current(), so what is read comes
    // from the game's own assets and not from the fixture's file.
    QzDeploymentSettings::forget();
    const QzDeploymentSettings& s = QzDeploymentSettings::current();
    EXPECT_EQ(s.analyticsBaseUrl, "http://127.0.0.1:8787/");
    EXPECT_FALSE(s.encipherReports);
    EXPECT_EQ(s.connectTimeoutSeconds, 5);
    EXPECT_EQ(s.requestTimeoutSeconds, 10);
    // The whole-request bound includes the connect.
    EXPECT_LT(s.connectTimeoutSeconds, s.requestTimeoutSeconds);
    EXPECT_LT(s.requestTimeoutSeconds, 15);
    EXPECT_EQ(s.cipherPassword.size(), 16u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QzDeploymentSettingsTest, TheUsersFileOverridesMemberByMember) {
    writeUserDeployment(R"({"analytics_base_url": "https://analytics.example/v1", "encipher_reports": true,
                            "cipher": {"password": "mine"}, "request_timeout_seconds": 3})");
    const QzDeploymentSettings& s = QzDeploymentSettings::current();
    // The user's address has no final slash and gains one: ".../v1" becomes ".../v1/", so a
    // relative path such as "ae/event" can be appended directly.
    EXPECT_EQ(s.analyticsBaseUrl, "https://analytics.example/v1/");
    EXPECT_TRUE(s.encipherReports);
    EXPECT_EQ(s.cipherPassword, "mine");
    // The merge goes inside the nested "cipher" object too. Replacing that object whole would lose
    // the salt and iv, since the user's file gives only a password.
    EXPECT_EQ(s.cipherSaltBase64, "c2FsdA==") << "the shipped salt stays";
    EXPECT_EQ(s.cipherIvBase64, "aXY=");
    EXPECT_EQ(s.connectTimeoutSeconds, 5);
    EXPECT_EQ(s.requestTimeoutSeconds, 3);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QzDeploymentSettingsTest, ADamagedFileIsNamedOnceAndTheShippedSettingsApply) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // An opening member without its outer brace. Most cases put it before the faulty member, so
    // the password has already been read when the problem is found and could slip into the
    // message.
    const std::string secret = std::string(R"("cipher": {"password": ")") + kSecret + R"("})";
    const Case cases[] = {
        {"cut short", "{" + secret + R"(, "analytics_base_url": "http://x/)", "个字节处，位于 /analytics_base_url）"},
        {"not an object", "[1, 2]", "不是JSON对象"},
        {"address not text", "{" + secret + R"(, "analytics_base_url": 8787})", "analytics_base_url 应为字符串"},
        {"address not http", "{" + secret + R"(, "analytics_base_url": "file:///tmp/x"})",
         "analytics_base_url 应为 http:// 或 https:// 地址"},
        {"password not text", R"({"cipher": {"password": 123}})", "cipher.password 应为字符串"},
        {"switch not a boolean", "{" + secret + R"(, "encipher_reports": "yes"})", "encipher_reports 应为 true 或 false"},
        {"time-out not positive", "{" + secret + R"(, "connect_timeout_seconds": 0})",
         "connect_timeout_seconds 应为正数（秒）"},
        // This one once ended the game (an exception nobody caught).
        {"number past a double", "{" + secret + R"(, "connect_timeout_seconds": 1e400})",
         "不是有效的JSON（位于 /connect_timeout_seconds：数字超出范围）"},
        {"nested too deep", "{" + secret + R"(, "x": )" + std::string(5000, '[') + std::string(5000, ']') + "}",
         "不是有效的JSON（位于 /x/0/0/0/0/0/0/0/0/0/0/0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = writeUserDeployment(c.text);
        log.clear();
        // Read at start-up, then used by every request: one line all the same.
        writeConfig(Json::object());
        startFacade();
        const QzDeploymentSettings& s = QzDeploymentSettings::current();
        // A second read in the same run must not repeat the message, which the count of one below
        // verifies.
        QzDeploymentSettings::current();
        EXPECT_EQ(s.analyticsBaseUrl, "http://shipped.example/");
        EXPECT_EQ(s.cipherPassword, "shipped-pass");
        const auto lines = log.startingWith("[QzCommon]:部署设置文件");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("[QzCommon]:部署设置文件 " + file.string() + " 无法使用：", 0), 0u) << lines[0];
        EXPECT_THAT(lines[0], HasSubstr(c.problem));
        EXPECT_THAT(lines[0], HasSubstr("；改用随游戏发布的默认设置 QzConfig/deployment"));
        // This looks at the first line of the whole log, not of the filtered list, so nothing may
        // be logged ahead of the error.
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
        for (const std::string& line : log.texts()) EXPECT_THAT(line, Not(HasSubstr(kSecret)));
        // The next case needs a fresh start, or its file would not be read and reported anew.
        restartEngine();
    }
}

} // namespace
