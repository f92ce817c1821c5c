/*
 * Talks to the analytics server over HTTP on the loopback address, as the game would, and checks
 * the answers as well as what the server keeps. A test starts an in-process server on a database
 * in its own temporary directory, posts forms whose single field "data" holds JSON or its
 * enciphered form, then reads the effect back from /stats.json or the HTML page. Many checks
 * compare dumped JSON as text, so the order of members matters, and Json is the ordered variant
 * for that reason. The last test needs no server: it loads settings files directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "AnalyticsSettings.h"
#include "network/support/InProcessServer.h"
#include "sdk/QzCipher.h"
#include "support/TempDir.h"

using testing::HasSubstr;
using testing::Not;

namespace {

using Json = nlohmann::ordered_json;

// Both ends use these: withCipherAndAppData() hands them to the server and encipher() applies them
// to the requests.
constexpr const char* kPassword = "pcovnerq90716284";
constexpr const char* kSalt = "Wn7pRt1qYc5hFd9sKb2xVw==";
constexpr const char* kIv = "Tq2mHs8wLp0cXe3vNa6bZg==";

// Only the password can vary, so a request under another password differs from a good one in that
// single respect.
std::shared_ptr<QzCipher> cipher(const std::string& password) {
    return std::make_shared<QzCipher>(password, QzCipher::fromBase64(kSalt, "salt"), QzCipher::fromBase64(kIv, "iv"));
}

std::string encipher(const std::string& text, const std::string& password = kPassword) {
    // The cipher yields raw bytes; Base64 turns them into text that fits a form field.
    return QzCipher::toBase64(cipher(password)->encrypt(QzCipher::Bytes(text.begin(), text.end())));
}

// The members every request carries, as the game sends them.
Json who(const std::string& uuid, int uid, bool aes = false) {
    // A uid of -1 stands for an installation that has not been given an id yet. is_aes has to
    // agree with the way the body is really sent, or the server refuses it.
    return {{"app_id", "rollway_desktop"}, {"sdk_version", "1.0.8"}, {"app_type", 3}, {"country", "CN"},
            {"uuid", uuid},                {"uid", uid},             {"is_aes", aes}};
}
// Members of second replace those of the same name in first; new ones go to the end. The argument
// order therefore decides the dumped text: joined(level(4, 1), who(...)) begins with level_id.
Json joined(Json first, const Json& second) {
    for (const auto& [k, v] : second.items()) first[k] = v;
    return first;
}
// In the level table, status 1 counts as a start, 2 as a win and 3 as a loss. The time is a fixed
// number too large for 32 bits, so bodies are the same on every run and a narrow integer would
// spoil it.
Json level(int id, int status) { return {{"level_id", id}, {"status", status}, {"time", 1'700'000'000'123}}; }

class AnalyticsServerTest : public testing::Test {
protected:
    void start(AnalyticsSettings settings = {}) {
        server_ = std::make_unique<InProcessServer>(dir_.path() / "analytics.db", std::move(settings));
        // The port is known only once the server exists, so the client is made second.
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }
    AnalyticsSettings withCipherAndAppData() {
        AnalyticsSettings s;
        s.cipher = cipher(kPassword);
        // The log-in answer repeats these members in this order, and a test compares it as text.
        s.appData = {{"show_log_to_console", true}, {"auto_video_interval", 3}};
        return s;
    }

    struct Answer {
        int status = 0;
        Json body;
    };
    // A form POST with "data" = text.
    Answer post(const std::string& path, const std::string& text) {
        return toAnswer(client_->Post(("/" + path).c_str(), httplib::Params{{"data", text}}));
    }
    Answer toAnswer(const httplib::Result& r) {
        // A missing answer is recorded as a failure and becomes status 0 with a null body, so the
        // caller's own checks still run.
        EXPECT_TRUE(r) << "no answer";
        if (!r) return {};
        // With exceptions off, a body that is not JSON becomes a discarded value instead of ending
        // the test with a throw.
        return {r->status, Json::parse(r->body, nullptr, false)};
    }
    Json stats() {
        auto r = client_->Get("/stats.json");
        EXPECT_TRUE(r && r->status == 200);
        return r ? Json::parse(r->body) : Json();
    }

    // Declared first and so destroyed last: the directory with the database outlives the server
    // that uses it.
    TempDir dir_;
    std::unique_ptr<InProcessServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(AnalyticsServerTest, LogInGivesEachInstallationOneIdAndTheServersConfiguration) {
    start(withCipherAndAppData());
    const Answer first = post("as/login/v2", who("aaaa", -1).dump());
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body.dump(),
              R"({"code":0,"msg":"ok","data":{"uid":1},"app_data":{"show_log_to_console":true,"auto_video_interval":3}})");
    // The id belongs to the uuid: "aaaa" gets 1 again, and "bbbb" gets the next one.
    EXPECT_EQ(post("as/login/v2", who("aaaa", 1).dump()).body["data"]["uid"], 1) << "the same installation again";
    EXPECT_EQ(post("as/login/v2", who("bbbb", -1).dump()).body["data"]["uid"], 2) << "another installation";
    const Json s = stats();
    // Log-ins count each answer, players each distinct installation, hence 3 against 2.
    EXPECT_EQ(s["logins"], 3);
    EXPECT_EQ(s["players"], 2);
}

TEST_F(AnalyticsServerTest, WithoutSettingsTheLogInAnswerHasNoAppData) {
    start();
    EXPECT_EQ(post("as/login/v2", who("aaaa", -1).dump()).body.dump(), R"({"code":0,"msg":"ok","data":{"uid":1}})");
}

TEST_F(AnalyticsServerTest, ReportsOfEveryPathAreStoredWithTheirEvents) {
    start();
    // From here on this string hides the fixture's start(), so the server has to be started before
    // it.
    const std::string start = joined(level(4, 1), who("aaaa", 1)).dump();
    const Answer ok = post("ae/glevel", start);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body.dump(), R"({"code":0,"msg":"ok"})");
    post("ae/glevel", joined(level(4, 2), who("aaaa", 1)).dump());
    post("ae/glevel", joined(level(5, 3), who("aaaa", 1)).dump());
    post("ae/event", joined({{"event_key", "点击了互推"}, {"event_type", 2}, {"event_value_type", 0}}, who("aaaa", 1)).dump());
    Json batch = who("aaaa", 1);
    // ad_data is a string that itself contains a JSON array, so its two events travel in one
    // request.
    batch["ad_data"] = R"([{"ad_type":1,"ad_status":3,"time":1},{"ad_type":3,"ad_status":7,"ad_id":"id-1","ad_info":{"adId":"id-1","code":3},"time":2}])";
    EXPECT_EQ(post("ae/ad", batch.dump()).status, 200);

    const Json s = stats();
    // Reports are counted by request: the batch is 1 here, though it adds 2 to ad_events.
    EXPECT_EQ(s["reports"].dump(), R"({"ae/ad":1,"ae/event":1,"ae/glevel":3})");
    EXPECT_EQ(s["ad_events"], 2);
    EXPECT_EQ(s["levels"].dump(), R"([{"level_id":4,"starts":1,"wins":1,"losses":0,"skips":0},)"
                                  R"({"level_id":5,"starts":0,"wins":0,"losses":1,"skips":0}])");
    ASSERT_EQ(s["latest"].size(), 5u);
    // The newest report comes first, so index 4 of 5 is the first one posted. Equal text shows
    // that the member order survived storing.
    EXPECT_EQ(s["latest"][4]["body"].dump(), start) << "stored as it came";
    EXPECT_EQ(s["latest"][4]["received"], server_->now);
}

TEST_F(AnalyticsServerTest, AMalformedBodyIsAnsweredWithCodeOneCountedAndNeverStored) {
    start(withCipherAndAppData());
    Json badBatch = who("aaaa", 1);
    // The first element is good and the second lacks ad_status, which tests that a batch is taken
    // whole or not at all.
    badBatch["ad_data"] = R"([{"ad_type":1,"ad_status":3,"time":1},{"ad_type":1,"time":2}])";
    struct Case {
        const char* name;
        std::string path;
        std::string data;
        const char* msg;
    };
    const Case cases[] = {
        {"not JSON", "ae/glevel", R"({"level_id":1)", R"("data" is not JSON)"},
        {"an empty object", "ae/glevel", "{}", R"("app_id" must be a non-empty string)"},
        {"level id not a number", "ae/glevel", joined({{"level_id", "1"}, {"time", 1}}, who("a", 1)).dump(),
         R"("level_id" must be an integer)"},
        {"status out of range", "ae/glevel", joined(level(1, 9), who("a", 1)).dump(),
         R"("status" must be an integer from 1 to 4)"},
        {"no uuid", "ae/glevel", [] { Json j = joined(level(1, 1), who("a", 1)); j.erase("uuid"); return j.dump(); }(),
         R"("uuid" must be a non-empty string)"},
        {"clear text saying it is enciphered", "ae/glevel", joined(level(1, 1), who("a", 1, true)).dump(),
         R"("is_aes" is true in a request sent in the clear)"},
        {"event value of the wrong kind", "ae/event",
         joined({{"event_key", "k"}, {"event_type", 2}, {"event_value", 5}, {"event_value_type", 2}}, who("a", 1)).dump(),
         R"("event_value" does not fit "event_value_type" 2)"},
        {"half a good ad batch", "ae/ad", badBatch.dump(), R"("ad_data" element 1: "ad_status" must be an integer)"},
        {"ciphertext under another password", "ae/glevel",
         encipher(joined(level(1, 1), who("a", 1, true)).dump(), "another-password"),
         "cannot decipher \"data\": AES 解密失败：密文或密钥不对（填充无效）"},
        {"ciphertext saying it is clear", "ae/glevel", encipher(joined(level(1, 1), who("a", 1)).dump()),
         R"("is_aes" is false in an enciphered request)"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure, since all of them share the checks below.
        SCOPED_TRACE(c.name);
        const Answer a = post(c.path, c.data);
        EXPECT_EQ(a.status, 400);
        EXPECT_EQ(a.body["code"], 1);
        EXPECT_EQ(a.body.value("msg", ""), c.msg);
    }
    // Not a form with one "data" field.
    EXPECT_EQ(toAnswer(client_->Post("/ae/event", "data={}", "application/json")).body["msg"],
              "the body must be a URL-encoded form");
    // Decoded, the body holds two fields called "data", {} and [], so it is a proper form with one
    // field too many.
    EXPECT_EQ(toAnswer(client_->Post("/ae/event", "data=%7B%7D&data=%5B%5D", "application/x-www-form-urlencoded"))
                  .body["msg"],
              "the form must have exactly one field \"data\"");

    const Json s = stats();
    EXPECT_EQ(s["reports"].dump(), R"({"ae/ad":0,"ae/event":0,"ae/glevel":0})");
    EXPECT_EQ(s["ad_events"], 0) << "the good first event of the bad batch is not kept";
    // The counts include the two requests after the loop: eight level cases, one ad case, and one
    // event case plus those two. Adding a case means changing this line.
    EXPECT_EQ(s["rejected"].dump(), R"({"ae/ad":1,"ae/event":3,"ae/glevel":8})");
}

TEST_F(AnalyticsServerTest, EncipheredBodiesAreDecipheredWithTheSameSecrets) {
    start(withCipherAndAppData());
    const std::string login = who("aaaa", -1, true).dump();
    const Answer a = post("as/login/v2", encipher(login));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body["data"]["uid"], 1);
    const std::string win = joined(level(7, 2), who("aaaa", 1, true)).dump();
    EXPECT_EQ(post("ae/glevel", encipher(win)).body.dump(), R"({"code":0,"msg":"ok"})");
    const Json s = stats();
    // What is stored is the deciphered text, with a separate flag to tell that it came enciphered.
    EXPECT_EQ(s["latest"][0]["body"].dump(), win);
    EXPECT_EQ(s["latest"][0]["enciphered"], true);

    // A server without the secrets refuses it, and says why.
    server_.reset();
    // The first server was released before this one opens the same database path. start() also
    // makes a new client, bound to the new server's port.
    start();
    const Answer refused = post("ae/glevel", encipher(win));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body["msg"], "an enciphered request, and this server has no cipher settings");
}

TEST_F(AnalyticsServerTest, ThePageIsPlainHtmlWithCountsLevelsAndTheLatestReports) {
    start();
    post("as/login/v2", who("aaaa", -1).dump());
    post("ae/glevel", joined(level(3, 1), who("aaaa", 1)).dump());
    // A key with markup in it shows whether text from a report is escaped on the page.
    post("ae/event", joined({{"event_key", "<script>alert(1)</script>"}, {"event_type", 2}, {"event_value_type", 0}},
                            who("aaaa", 1))
                         .dump());
    post("ae/glevel", "nonsense{");
    auto r = client_->Get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // Holds for the whole page, so the page may not contain a script tag of its own either.
    EXPECT_THAT(r->body, Not(HasSubstr("<script")));
    EXPECT_THAT(r->body, HasSubstr("&lt;script&gt;alert(1)&lt;/script&gt;"));
    // The last row is the level table: level 3 with one start and no wins, losses or skips. The
    // unreadable report appears only under malformed.
    for (const char* row : {"<tr><td>log-ins answered</td><td>1</td></tr>", "<tr><td>players</td><td>1</td></tr>",
                            "<tr><td>reports ae/glevel</td><td>1</td></tr>", "<tr><td>reports ae/event</td><td>1</td></tr>",
                            "<tr><td>malformed ae/glevel</td><td>1</td></tr>",
                            "<tr><td>3</td><td>1</td><td>0</td><td>0</td><td>0</td></tr>"})
        EXPECT_THAT(r->body, HasSubstr(row));
}

TEST_F(AnalyticsServerTest, ASettingsFileThatCannotBeUsedIsNamedWithoutItsSecrets) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // Each text fails at a later stage: syntax, the type of app_data, the missing salt, and the
    // length. Four Base64 characters hold at most three bytes, short of the 16 required.
    for (Case c : {Case{"cut short", R"({"cipher": {"password": "s3cr3t")", "not valid JSON (at byte "},
                   Case{"app_data not an object", R"({"app_data": [1]})", "\"app_data\" must be a JSON object"},
                   Case{"cipher without salt", R"({"cipher": {"password": "s3cr3t", "iv": "Tq2mHs8wLp0cXe3vNa6bZg=="}})",
                        "\"cipher\" needs the strings \"password\", \"salt\" and \"iv\""},
                   Case{"short salt", R"({"cipher": {"password": "s3cr3t", "salt": "AAAA", "iv": "AAAA"}})",
                        "cipher.salt and cipher.iv must be 16 bytes each, in Base64"}}) {
        const auto file = dir_.path() / "settings.json";
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before load() reads it. Each round overwrites the same file.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(AnalyticsSettings::load(file, error)) << c.name;
        // rfind with position 0 matches only at the beginning, so the message has to start with
        // the file's name.
        EXPECT_EQ(error.rfind("settings file " + file.string() + ": ", 0), 0u) << error;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.name;
        // This matters most for the file cut short: the JSON library's own parse errors quote the
        // text last read, which could carry the password along.
        EXPECT_THAT(error, Not(HasSubstr("s3cr3t"))) << c.name;
    }
}

} // namespace
