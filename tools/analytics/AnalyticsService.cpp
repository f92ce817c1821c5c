/*
 * Takes in posted reports, has them checked and stored, and shows the store's totals as HTML or
 * JSON. A post passes the form checks, deciphering if needed, JSON parsing and Report::read before
 * it reaches the store; a failure in any of these steps ends in reject. The routes set up by mount
 * capture this object, so it must outlive the server's use of them. Requests run on several worker
 * threads, and what they change lies in the ReportStore, while the settings are only read.
 */
#include "AnalyticsService.h"

#include <httplib.h>

namespace {

using Json = nlohmann::ordered_json;

// The JSON and the HTML view share this limit, so both show the same number of recent reports.
constexpr int kLatestShown = 20;
constexpr int kWorkers = 64;

// Braced lists of pairs that begin with a string turn into JSON objects, which is how callers
// write the body inline.
void answer(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again: a<b&c becomes a&lt;b&amp;c. Quotes are replaced too, so the result also fits inside an
// attribute value.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

AnalyticsService::AnalyticsService(ReportStore& store, AnalyticsSettings settings, Clock clock)
    : store_(store), settings_(std::move(settings)), clock_(std::move(clock)) {}

void AnalyticsService::mount(httplib::Server& server) {
    // The alternatives must agree with the paths Report knows: one added only there would never
    // reach post.
    server.Post(R"(/(as/login/v2|ae/ad|ae/event|ae/glevel))",
                [this](const httplib::Request& req, httplib::Response& res) { post(req, res); });
    server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(statsPage(), "text/html; charset=utf-8");
    });
    server.Get("/stats.json", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(statsJson(), "application/json");
    });
}

void AnalyticsService::tune(httplib::Server& server) {
    // A worker serves one connection for as long as it is kept alive.
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server.set_payload_max_length(1 << 20);
    // A silent connection keeps its worker until this time runs out, so a short limit frees
    // workers for connections that are waiting.
    server.set_keep_alive_timeout(2);
}

// Counts first and answers second, so a client that has its 400 can already find the rejection in
// the stats. If counting throws, the error reaches the catch at the end of post and the client
// gets 500 instead.
void AnalyticsService::reject(const std::string& path, const std::string& reason, httplib::Response& response) {
    store_.countRejection(path, reason, clock_());
    answer(response, 400, {{"code", 1}, {"msg", reason}});
}

void AnalyticsService::post(const httplib::Request& request, httplib::Response& response) {
    // Drops the leading slash: "/ae/ad" becomes "ae/ad", the form that Report and the store use.
    const std::string path = request.path.substr(1);
    try {
        // rfind from position 0 tests for a prefix, so a header with parameters after the type,
        // such as "; charset=UTF-8", still passes.
        if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
            return reject(path, "the body must be a URL-encoded form", response);
        if (request.get_param_value_count("data") != 1)
            return reject(path, "the form must have exactly one field \"data\"", response);
        std::string text = request.get_param_value("data");

        // A JSON object starts with '{'; anything else is taken for ciphertext.
        const bool enciphered = text.empty() || text.front() != '{';
        // An empty field lands here too, as does text with a blank before its brace, because only
        // the very first character is looked at.
        if (enciphered) {
            if (!settings_.cipher)
                return reject(path, "an enciphered request, and this server has no cipher settings", response);
            try {
                const auto plain = settings_.cipher->decrypt(QzCipher::fromBase64(text, "the enciphered data "));
                // The plain text replaces the ciphertext, so both kinds of request share the
                // parsing and checks below.
                text.assign(plain.begin(), plain.end());
            } catch (const QzCipher::Error& e) {
                // Caught here and not further out because undecipherable data is the client's
                // error and must count as a rejection.
                return reject(path, std::string("cannot decipher \"data\": ") + e.what(), response);
            }
        }
        // With exceptions turned off, a syntax error comes back as a discarded value, which the
        // next line tests.
        const Json object = Json::parse(text, nullptr, false);
        if (object.is_discarded()) return reject(path, "\"data\" is not JSON", response);
        std::string problem;
        const auto report = Report::read(path, object, enciphered, problem);
        if (!report) return reject(path, problem, response);

        // A log-in needs the uid that the store finds or assigns, so it answers by itself. The
        // first player of an empty database gets {"code":0,"msg":"ok","data":{"uid":1}}, followed
        // by app_data if the settings have one.
        if (path == "as/login/v2") {
            Json reply = {{"code", 0}, {"msg", "ok"}, {"data", {{"uid", store_.logIn(*report, clock_())}}}};
            if (!settings_.appData.is_null()) reply["app_data"] = settings_.appData;
            return answer(response, 200, reply);
        }
        store_.store(*report, clock_());
        answer(response, 200, {{"code", 0}, {"msg", "ok"}});
    } catch (const ReportStore::Error& e) {
        // Code 2 with status 500 lets a client tell a storage failure from a request it got wrong,
        // which has code 1.
        answer(response, 500, {{"code", 2}, {"msg", std::string("the server could not store it: ") + e.what()}});
    }
}

std::string AnalyticsService::statsJson() const {
    const ReportStore::Stats s = store_.stats(kLatestShown);
    Json levels = Json::array();
    for (const auto& l : s.levels)
        levels.push_back({{"level_id", l.levelId},
                          {"starts", l.starts},
                          {"wins", l.wins},
                          {"losses", l.losses},
                          {"skips", l.skips}});
    // Each stored body is parsed again so that it nests as JSON in the answer and does not appear
    // as one long quoted string.
    Json latest = Json::array();
    for (const auto& r : s.latest)
        latest.push_back({{"id", r.id},
                          {"path", r.path},
                          {"received", r.received},
                          {"uid", r.uid},
                          {"enciphered", r.enciphered},
                          {"body", Json::parse(r.body, nullptr, false)}});
    return Json{{"logins", s.logins}, {"players", s.players},    {"reports", s.reports}, {"rejected", s.rejected},
                {"ad_events", s.adEvents}, {"levels", levels}, {"latest", latest}}
        .dump();
}

std::string AnalyticsService::statsPage() const {
    // One snapshot feeds all the tables, so their figures belong to the same moment.
    const ReportStore::Stats s = store_.stats(kLatestShown);
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Rollway analytics</title>"
                       "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
                       "td,th{border:1px solid #999;padding:2px 8px}</style></head><body>\n"
                       "<h1>Rollway analytics</h1>\n<h2>Counts</h2>\n<table>\n"
                       "<tr><th>kind</th><th>count</th></tr>\n";
    // Escapes both cells itself, so callers pass raw text; escaping beforehand would show entities
    // on the page.
    const auto row = [&html](const std::string& a, const std::string& b) {
        html += "<tr><td>" + escapeHtml(a) + "</td><td>" + escapeHtml(b) + "</td></tr>\n";
    };
    row("log-ins answered", std::to_string(s.logins));
    row("players", std::to_string(s.players));
    for (const auto& [path, n] : s.reports) row("reports " + path, std::to_string(n));
    row("ad events", std::to_string(s.adEvents));
    for (const auto& [path, n] : s.rejected) row("malformed " + path, std::to_string(n));
    html += "</table>\n<h2>Levels</h2>\n<table>\n"
            "<tr><th>level</th><th>starts</th><th>wins</th><th>losses</th><th>skips</th></tr>\n";
    for (const auto& l : s.levels)
        html += "<tr><td>" + std::to_string(l.levelId) + "</td><td>" + std::to_string(l.starts) + "</td><td>" +
                std::to_string(l.wins) + "</td><td>" + std::to_string(l.losses) + "</td><td>" +
                std::to_string(l.skips) + "</td></tr>\n";
    html += "</table>\n<h2>Latest reports</h2>\n<table>\n"
            "<tr><th>#</th><th>path</th><th>received (ms)</th><th>uid</th><th>enciphered</th><th>body</th></tr>\n";
    for (const auto& r : s.latest)
        html += "<tr><td>" + std::to_string(r.id) + "</td><td>" + escapeHtml(r.path) + "</td><td>" +
                std::to_string(r.received) + "</td><td>" + std::to_string(r.uid) + "</td><td>" +
                (r.enciphered ? "yes" : "no") + "</td><td><code>" + escapeHtml(r.body) + "</code></td></tr>\n";
    html += "</table>\n</body></html>\n";
    return html;
}
