#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "AnalyticsSettings.h"
#include "ReportStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The analytics protocol over HTTP: a form POST with one field "data" to
// "as/login/v2", "ae/ad", "ae/event" or "ae/glevel"; "data" holds the JSON
// text of the request object, or its Base64 ciphertext when the object says
// "is_aes" true. Answers are JSON objects with "code" 0 on success; a body
// that is not what the protocol says gets status 400 with "code" 1 and a
// "msg" naming what was wrong, and is counted, never stored. GET "/" is a
// plain HTML page of what came in, GET "/stats.json" the same as JSON.
class AnalyticsService {
public:
    using Clock = std::function<std::int64_t()>; // milliseconds since the epoch

    AnalyticsService(ReportStore& store, AnalyticsSettings settings, Clock clock);

    void mount(httplib::Server& server);
    // The server's limits and threads: bodies of at most 1 MiB come in,
    // 64 workers (one per open connection), idle kept-alive connections
    // closed after 2 s.
    static void tune(httplib::Server& server);

    // Log-ins answered, players, reports by path and the rest of the page.
    std::string statsJson() const;
    std::string statsPage() const;

private:
    void post(const httplib::Request& request, httplib::Response& response);
    void reject(const std::string& path, const std::string& reason, httplib::Response& response);

    ReportStore& store_;
    AnalyticsSettings settings_;
    Clock clock_;
};
