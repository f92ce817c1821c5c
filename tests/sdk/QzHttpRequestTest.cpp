/*
 * Checks the SDK's HTTP layer against a real local server: QzUtils::sendPostRequest and
 * sendGetRequest pass requests to the engine's QzHttpClient, and answers come back through
 * callbacks as frames run. Each request with a live facade should end in one success or one
 * failure, within set bounds on time and size, without stopping the frames. The last two tests use
 * the client directly to cover the time before libcurl is loaded and the case where it can't be.
 * Most tests set the server's behaviour first, send, and then run frames until something is
 * recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/QzHttpClient.h"
#include "sdk/QzUtils.h"
#include "sdk/support/FullBacklogListener.h"
#include "sdk/support/SdkTest.h"

using testing::StartsWith;

namespace {

// Development mode: the facade starts at once and every SDK line prints.
class QzHttpRequestTest : public SdkTest {
protected:
    // The facade must be running, as requests made through QzUtils fail at once without it.
    // Clearing the log comes last, so the start-up lines don't mix with those of the test.
    void SetUp() override {
        SdkTest::SetUp();
        PlatUtils::select(false, true);
        writeConfig(Json::object());
        startFacade();
        log.clear();
    }

    // Lists rather than single values, so that an answer given twice, or both a success and a
    // failure, can be seen.
    struct Answers {
        std::vector<std::string> successes;
        std::vector<std::string> failures;
        int count() const { return static_cast<int>(successes.size() + failures.size()); }
    };
    // The callbacks hold a reference, so the Answers object must stay alive and in place until the
    // request has been answered or dropped.
    HttpRequestCallBack recordInto(Answers& answers) {
        return {[&answers](const std::string& text) { answers.successes.push_back(text); },
                [&answers](const std::string& text) { answers.failures.push_back(text); }};
    }
    // Runs on for a while after the first answer, to catch a second one.
    void awaitAnswer(const Answers& answers) {
        ASSERT_TRUE(runUntil([&] { return answers.count() > 0; })) << "no answer came";
        runFrames(10, 1.0f / 60);
    }
    QzHttpClient& client() { return engine().subsystem<QzHttpClient>(); }
};

TEST_F(QzHttpRequestTest, APostToAClosedPortFailsOnceWithTheTransportsText) {
    int closedPort = 0;
    {
        // The server's constructor obtains a port and its destructor gives it up at the end of the
        // block, which leaves a port number that was valid a moment ago and has no listener now.
        AnalyticsServer gone;
        closedPort = gone.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/ae/event";
    Answers answers;
    QzUtils::sendPostRequest(url, {{"data", "{}"}}, recordInto(answers));
    awaitAnswer(answers);
    EXPECT_TRUE(answers.successes.empty());
    ASSERT_EQ(answers.failures.size(), 1u);
    // Only the beginning is compared, because curl's text goes on with the elapsed time. The log
    // line below must carry the full text as the callback got it.
    EXPECT_THAT(answers.failures[0], StartsWith("Failed to connect to 127.0.0.1 port " + std::to_string(closedPort)));
    EXPECT_TRUE(log.contains("[QzCommon]:PostRequest #url=" + url + " #erro:" + answers.failures[0]));
}

TEST_F(QzHttpRequestTest, StatusesFromFourHundredOnAreFailuresNamedByTheirStatusLine) {
    AnalyticsServer& s = useServer();
    struct Case {
        int status;
        const char* failure; // empty: a success with the body
    };
    // 399 and 400 sit on either side of the limit. Below it the body is delivered as a success;
    // from 400 on the body is dropped and the status line becomes the failure text.
    for (Case c : {Case{200, ""}, Case{399, ""}, Case{400, "HTTP/1.1 400 Bad Request"},
                   Case{500, "HTTP/1.1 500 Internal Server Error"}}) {
        const std::string path = "/status" + std::to_string(c.status);
        s.answer(path, c.status, "body" + std::to_string(c.status));
        Answers answers;
        // The base URL ends in a slash and the path begins with one, so the path's own is cut off:
        // "/status200" is appended as "status200".
        QzUtils::sendPostRequest(s.baseUrl() + path.substr(1), {{"data", "x"}}, recordInto(answers));
        awaitAnswer(answers);
        if (*c.failure) {
            EXPECT_TRUE(answers.successes.empty()) << c.status;
            EXPECT_EQ(answers.failures, std::vector<std::string>{c.failure}) << c.status;
        } else {
            EXPECT_TRUE(answers.failures.empty()) << c.status;
            EXPECT_EQ(answers.successes, std::vector<std::string>{"body" + std::to_string(c.status)}) << c.status;
        }
    }
}

TEST_F(QzHttpRequestTest, FormFieldsArriveExactlyAsGiven) {
    AnalyticsServer& s = useServer();
    // Contains the characters that form encoding treats specially (&, =, +, % and the space),
    // non-ASCII text and a real CR LF at the end. The \\n inside is a backslash and an n, which
    // must not turn into a line break.
    const std::string value = "{\"k\":\"a b&c=d+e%f/?#;\\n\",\"名\":\"滚球\"}\r\n";
    Answers answers;
    QzUtils::sendPostRequest(s.baseUrl() + "ae/event", {{"data", value}}, recordInto(answers));
    awaitAnswer(answers);
    const auto requests = s.requestsTo("/ae/event");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].data, value);
    EXPECT_EQ(answers.successes, std::vector<std::string>{R"({"code":0})"});
    EXPECT_TRUE(log.contains("[QzCommon]:PostRequest success result:{\"code\":0}"));
}

TEST_F(QzHttpRequestTest, AGetIsLoggedAndAnswered) {
    AnalyticsServer& s = useServer();
    s.answer("/page", 200, "hello");
    Answers answers;
    QzUtils::sendGetRequest(s.baseUrl() + "page", recordInto(answers));
    // Checked before a frame has run, so the line has to be written when the request is made and
    // not when it is answered.
    EXPECT_TRUE(log.contains("[QzCommon]:GetRequest #url=" + s.baseUrl() + "page"));
    awaitAnswer(answers);
    EXPECT_EQ(answers.successes, std::vector<std::string>{"hello"});
    ASSERT_EQ(s.requests().size(), 1u);
    EXPECT_EQ(s.requests()[0].method, "GET");
    EXPECT_TRUE(log.contains("[QzCommon]:GetRequest success result:hello"));
}

TEST_F(QzHttpRequestTest, FramesGoOnWhileTheServerHoldsItsAnswer) {
    AnalyticsServer& s = useServer();
    // Holding before the request is sent makes sure the answer can't slip through before the
    // frames below have run.
    s.hold();
    Answers answers;
    QzUtils::sendPostRequest(s.baseUrl() + "ae/glevel", {{"data", "{}"}}, recordInto(answers));
    // The request reaches the server while frames run, and frames keep
    // returning while it has not answered.
    ASSERT_TRUE(runUntil([&] { return !s.requests().empty(); }));
    runFrames(30, 1.0f / 60);
    EXPECT_EQ(answers.count(), 0);
    EXPECT_EQ(client().inFlight(), 1u);
    s.release();
    awaitAnswer(answers);
    EXPECT_EQ(answers.successes.size(), 1u);
    EXPECT_EQ(client().inFlight(), 0u);
}

TEST_F(QzHttpRequestTest, SeveralRequestsInFlightAnswerEachTheirOwn) {
    AnalyticsServer& s = useServer();
    // Sized up front because the callbacks keep references to the elements; growing the vector in
    // the loop could move them and leave those references dangling.
    std::vector<Answers> answers(3);
    for (int i = 0; i < 3; ++i) {
        s.answer("/r" + std::to_string(i), 200, "answer" + std::to_string(i));
        QzUtils::sendPostRequest(s.baseUrl() + "r" + std::to_string(i), {}, recordInto(answers[i]));
    }
    ASSERT_TRUE(runUntil([&] { return answers[0].count() && answers[1].count() && answers[2].count(); }));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(answers[i].successes, std::vector<std::string>{"answer" + std::to_string(i)});
}

TEST_F(QzHttpRequestTest, ARequestWhoseFacadeIsGoneIsDroppedUnanswered) {
    AnalyticsServer& s = useServer();
    s.hold();
    Answers answers;
    QzUtils::sendPostRequest(s.baseUrl() + "ae/event", {}, recordInto(answers));
    ASSERT_TRUE(runUntil([&] { return !s.requests().empty(); }));
    // The facade goes while the server still holds the answer. The frames that follow let the
    // client drop the transfer, and releasing the server only afterwards shows that a late answer
    // reaches neither callback.
    engine::destroy(QzUtils::instance.get());
    runFrames(2, 1.0f / 60);
    EXPECT_EQ(client().inFlight(), 0u);
    s.release();
    runFrames(30, 1.0f / 60);
    EXPECT_EQ(answers.count(), 0);
}

// Short bounds from the deployment settings, so the time-outs come quickly.
TEST_F(QzHttpRequestTest, EveryRequestIsBoundedAndEachBoundFailsAsATransportError) {
    AnalyticsServer& s = useServer();
    FullBacklogListener unreachable;
    // One byte over the limit and exactly at it: 1048577 bytes must be broken off, 1048576 must
    // arrive in full.
    const std::string big(QzHttpClient::kMaxAnswerBytes + 1, 'x');
    const std::string full(QzHttpClient::kMaxAnswerBytes, 'y');
    s.answer("/big", 200, big);
    s.answer("/full", 200, full);
    struct Case {
        const char* name;
        std::string url;
        bool hold;
        const char* failure; // a pattern in the failure text; empty: the answer arrives
    };
    const Case cases[] = {
        {"a file URL", "file:///etc/hostname", false, "Protocol \"file\" not supported"},
        {"an ftp URL", "ftp://127.0.0.1/x", false, "Protocol \"ftp\" not supported"},
        {"an answer one byte over the limit", s.baseUrl() + "big", false, "回答超过1048576字节，已中断"},
        {"an answer at the limit", s.baseUrl() + "full", false, ""},
        {"a server holding its answer", s.baseUrl() + "ae/glevel", true, "Operation timed out after"},
        // curl words it by the phase it was in when the time ran out.
        {"a connect that never completes", unreachable.baseUrl() + "ae/glevel", false,
         "(after [0-9]+ ms: Timeout was reached|Connection timeout after [0-9]+ ms)"},
    };
    // The facade is already running, so these bounds must take effect for requests made from now
    // on. The connect bound is the shorter one (0.5 s against 1 s), so a connect that hangs fails
    // by it before the whole-request bound is reached.
    writeDeploymentSettings(
        {{"analytics_base_url", s.baseUrl()}, {"connect_timeout_seconds", 0.5}, {"request_timeout_seconds", 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hold) s.hold();
        Answers answers;
        QzUtils::sendPostRequest(c.url, {{"data", "{}"}}, recordInto(answers));
        awaitAnswer(answers);
        // Done in each case, held or not, so that the next one starts with a server that answers.
        s.release();
        if (*c.failure) {
            EXPECT_TRUE(answers.successes.empty());
            ASSERT_EQ(answers.failures.size(), 1u);
            EXPECT_THAT(answers.failures[0], testing::ContainsRegex(c.failure));
            EXPECT_TRUE(log.contains("[QzCommon]:PostRequest #url=" + c.url + " #erro:" + answers.failures[0]));
        } else {
            EXPECT_TRUE(answers.failures.empty());
            ASSERT_EQ(answers.successes.size(), 1u);
            EXPECT_EQ(answers.successes[0].size(), full.size());
        }
        EXPECT_EQ(client().inFlight(), 0u);
    }
}

TEST_F(QzHttpRequestTest, WithoutAStartedFacadeTheFailureIsToldAtOnce) {
    engine::destroy(QzUtils::instance.get());
    // A frame passes so that the destruction has taken effect before the request is made.
    runFrames(1, 1.0f / 60);
    Answers answers;
    QzUtils::sendPostRequest("http://127.0.0.1:1/ae/event", {}, recordInto(answers));
    // No frame runs between the request and this check: with nothing to carry the request, the
    // failure callback must be called inside sendPostRequest itself.
    EXPECT_EQ(answers.failures, std::vector<std::string>{"SDK组件未启动，无法发送请求"});
}

// libcurl is loaded on a worker once the frame of the first request is drawn:
// what is asked for meanwhile waits and goes out then, except a request given
// up while it waited.
TEST_F(QzHttpRequestTest, RequestsMadeBeforeTheNetworkLibraryIsLoadedGoOutOnceItIs) {
    AnalyticsServer& s = useServer();
    auto first = client().post(s.baseUrl() + "first", {{"data", "1"}});
    auto dropped = client().post(s.baseUrl() + "dropped", {{"data", "2"}});
    auto last = client().get(s.baseUrl() + "last");
    EXPECT_EQ(client().inFlight(), 3u);
    // The returned handle keeps the request wanted. Letting go of it while the request still waits
    // lowers the count from 3 to 2 and keeps it from being sent, as the server's list confirms
    // below.
    dropped.reset();
    EXPECT_EQ(client().inFlight(), 2u);
    ASSERT_TRUE(runUntil([&] { return first->finished() && last->finished(); }));
    EXPECT_FALSE(first->failed()) << first->error();
    EXPECT_FALSE(last->failed()) << last->error();
    std::vector<std::string> asked;
    for (const auto& request : s.requests()) asked.push_back(request.method + " " + request.path);
    EXPECT_THAT(asked, testing::UnorderedElementsAre("POST /first", "GET /last"));
    EXPECT_EQ(client().inFlight(), 0u);
}

// The game plays on without libcurl: each request fails with the loader's
// reason, before and after it is known, and the log says it once.
TEST_F(QzHttpRequestTest, WithoutItsNetworkLibraryEveryRequestFailsWithTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // Two ways for loading to fail: a file that doesn't exist, and a library that opens but lacks
    // the curl function looked up in it.
    for (Case c : {Case{"libcurl-not-installed.so.4", "libcurl-not-installed.so.4: cannot open shared object file"},
                   Case{"libc.so.6", "libc.so.6 has no curl_global_init"}}) {
        SCOPED_TRACE(c.file);
        log.clear();
        // A client of the test's own, because the library name is given at construction. The test
        // calls its endOfFrame() by hand to move it along.
        QzHttpClient client(engine(), c.file);
        auto before = client.post("http://127.0.0.1:1/ae/event", {{"data", "{}"}});
        // Loading happens on a worker, so the wait is bounded: at most 5000 turns with a sleep of
        // 1 ms each, at least five seconds in all before the checks below fail.
        for (int i = 0; i < 5000 && !before->finished(); ++i) {
            client.endOfFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // By now the reason is known, so this request needs just one more endOfFrame() to fail
        // with the same text.
        auto after = client.get("http://127.0.0.1:1/page");
        client.endOfFrame();
        for (const auto& transfer : {before, after}) {
            ASSERT_TRUE(transfer->finished());
            EXPECT_TRUE(transfer->failed());
            EXPECT_THAT(transfer->error(), StartsWith(std::string("无法加载网络库（") + c.reason));
        }
        EXPECT_EQ(client.inFlight(), 0u);
        // Two requests have failed by now, but the loading failure itself is logged once per
        // client.
        EXPECT_EQ(log.startingWith("network: the SDK's requests fail, libcurl did not load (").size(), 1u);
    }
}

} // namespace
