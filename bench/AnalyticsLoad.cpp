// Load on the reference analytics server over loopback: a few hundred
// simulated players, each logging in and then sending level, custom-event
// and ad-event reports back to back for a bounded time. Prints throughput,
// latency percentiles and the rows stored against the rows sent.
//
//   AnalyticsLoad [CLIENTS [SECONDS [RAMP_MS]]]   (default 300 clients, 5 s, arriving over 1000 ms)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "AnalyticsService.h"
#include "ReportStore.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// What one player's thread counted. Each thread writes only its own, so no lock is needed; main
// adds them up after joining the threads.
struct Tally {
    // An unanswered request is also counted as failed, so unanswered never exceeds failed.
    long requests = 0, failed = 0, unanswered = 0;
    // Only reports the server accepted are counted here, since these are the numbers held against
    // the stored rows.
    long levels = 0, customs = 0, batches = 0, adEvents = 0;
    std::vector<double> latencyMs;
    std::string lastError; // of an unanswered request
};

// The identity fields sent with the login and with each report; the login passes -1 as uid because
// the server has not given one yet.
Json who(const std::string& uuid, int uid) {
    return {{"app_id", "rollway_desktop"}, {"sdk_version", "1.0.8"}, {"app_type", 3}, {"country", "CN"},
            {"uuid", uuid},                {"uid", uid},             {"is_aes", false}};
}

// Where both have a key, second's value wins. The result keeps first's keys in front, as
// ordered_json holds insertion order.
Json joined(Json first, const Json& second) {
    for (const auto& [k, v] : second.items()) first[k] = v;
    return first;
}

// One simulated player; every report it sends is different (its "time" is
// its own sequence number), so a doubled row would show as a repeated body.
void play(int port, int index, Clock::time_point startAt, Clock::time_point until, Tally& tally) {
    std::this_thread::sleep_until(startAt);
    httplib::Client client("127.0.0.1", port);
    // A connection per request, as a phone that reports now and then has.
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    const std::string uuid = "load" + std::to_string(index);
    // Posts the body as the form field "data" and returns the parsed answer if it was accepted,
    // else a null Json; callers tell the two apart with is_object().
    const auto send = [&](const char* path, const Json& body) {
        const auto t0 = Clock::now();
        auto r = client.Post(path, httplib::Params{{"data", body.dump()}});
        // Taken before the answer is looked at, so the percentiles include failed requests and
        // timeouts.
        tally.latencyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ++tally.requests;
        if (!r) {
            ++tally.unanswered;
            tally.lastError = httplib::to_string(r.error());
        }
        // Acceptance takes both HTTP status 200 and a "code" of 0 in the answer; a missing code
        // reads as -1 and so as a failure.
        const bool ok = r && r->status == 200 && Json::parse(r->body, nullptr, false).value("code", -1) == 0;
        if (!ok) ++tally.failed;
        return ok ? Json::parse(r->body) : Json();
    };
    const Json login = send("/as/login/v2", who(uuid, -1));
    const int uid = login.is_object() ? login["data"]["uid"].get<int>() : -1;
    // seq advances even after a failure, so a body is never sent twice by this loop. The deadline
    // is checked only between requests: one begun just before it still runs to its end.
    for (std::int64_t seq = 1; Clock::now() < until; ++seq) {
        const Json w = who(uuid, uid);
        // Half the reports are level events: seq 4 sends level_id 5 with status 1, seq 5 sends
        // level_id 6 with status 2, then 6 is a custom event and 7 an ad batch.
        switch (seq % 4) {
        case 0:
        case 1:
            if (send("/ae/glevel", joined({{"level_id", seq % 50 + 1}, {"status", seq % 4 + 1}, {"time", seq}}, w))
                    .is_object())
                ++tally.levels;
            break;
        case 2:
            if (send("/ae/event", joined({{"event_key", "关卡"}, {"event_type", 2}, {"event_value", seq},
                                          {"event_value_type", 1}},
                                         w))
                    .is_object())
                ++tally.customs;
            break;
        case 3: {
            Json events = Json::array();
            // Times stay distinct across batches: seq 3 gives 30, 31, 32 and seq 7 gives 70, 71,
            // 72.
            for (int i = 0; i < 3; ++i) events.push_back({{"ad_type", 1}, {"ad_status", 3}, {"time", seq * 10 + i}});
            Json batch = w;
            // The events travel as a string of JSON inside the JSON body, not as a nested array.
            batch["ad_data"] = events.dump();
            if (send("/ae/ad", batch).is_object()) {
                ++tally.batches;
                tally.adEvents += 3;
            }
            break;
        }
        }
    }
}

// Returns the single number the query yields, or -1 if the database cannot be opened or queried.
// No tally is negative, so a -1 can never pass for a match in main.
long count(const std::filesystem::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    long n = -1;
    // Read-only without the create flag, so a missing database is an error and not a new empty
    // file.
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Also reached after a failed open, since SQLite may hand out a handle that must be closed
    // even then.
    sqlite3_close(handle);
    return n;
}

// Expects ascending values and picks one without interpolating: of 10 values, p 0.5 takes index 5,
// the sixth. The min keeps p 1 on the last element.
double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

} // namespace

int main(int argc, char** argv) {
    const int clients = argc > 1 ? std::stoi(argv[1]) : 300;
    const int seconds = argc > 2 ? std::stoi(argv[2]) : 5;
    const int rampMs = argc > 3 ? std::stoi(argv[3]) : 1000;
    // The process id keeps runs going on at the same time in separate folders.
    const auto dir = std::filesystem::temp_directory_path() / ("rollway-analytics-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto db = dir / "analytics.db";

    long stored = 0, storedLevels = 0, storedCustoms = 0, storedBatches = 0, storedAds = 0, players = 0, logins = 0,
         distinctBodies = 0;
    Tally total;
    double elapsed = 0;
    {
        // The store and service live only in this block, so they are gone before the counts below
        // open the database.
        ReportStore store(db);
        AnalyticsService service(store, {}, [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        });
        httplib::Server server;
        AnalyticsService::tune(server);
        service.mount(server);
        // The system picks a free port. Binding comes before the thread starts, so the port is
        // known here and handed to the players.
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        // Sized once before the threads start: each holds a reference to its element, which a
        // reallocation would leave dangling.
        std::vector<Tally> tallies(static_cast<std::size_t>(clients));
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        // One deadline for all, so late arrivals play for less time. By default player 150 of 300
        // starts at 500 ms and has 4.5 s left.
        const auto until = start + std::chrono::seconds(seconds);
        // Players arrive over the first `rampMs` rather than in one instant.
        for (int i = 0; i < clients; ++i)
            threads.emplace_back(play, port, i, start + std::chrono::milliseconds(rampMs * i / clients), until,
                                 std::ref(tallies[static_cast<std::size_t>(i)]));
        for (auto& t : threads) t.join();
        // Measured after the last join, so the rate also covers the time spent on answers that
        // came after the deadline.
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // listen_after_bind returns only once the server is stopped, so the join must come second.
        server.stop();
        serving.join();

        for (auto& t : tallies) {
            total.requests += t.requests;
            total.failed += t.failed;
            total.unanswered += t.unanswered;
            if (!t.lastError.empty()) total.lastError = t.lastError;
            total.levels += t.levels;
            total.customs += t.customs;
            total.batches += t.batches;
            total.adEvents += t.adEvents;
            total.latencyMs.insert(total.latencyMs.end(), t.latencyMs.begin(), t.latencyMs.end());
        }
    }
    storedLevels = count(db, "SELECT COUNT(*) FROM level_events");
    storedCustoms = count(db, "SELECT COUNT(*) FROM custom_events");
    // A batch is one row in reports, while its three events are counted separately in ad_events.
    storedBatches = count(db, "SELECT COUNT(*) FROM reports WHERE path = 'ae/ad'");
    storedAds = count(db, "SELECT COUNT(*) FROM ad_events");
    stored = count(db, "SELECT COUNT(*) FROM reports");
    distinctBodies = count(db, "SELECT COUNT(DISTINCT body) FROM reports");
    players = count(db, "SELECT COUNT(*) FROM players");
    logins = count(db, "SELECT COUNT(*) FROM logins");

    // percentile() and the maximum, read from back(), both need ascending order.
    std::sort(total.latencyMs.begin(), total.latencyMs.end());
    std::printf("arriving over %d ms; ", rampMs);
    std::printf("clients %d, %.1f s, %ld requests (%ld failed, %ld of them unanswered): %.0f requests/s\n", clients,
                elapsed, total.requests, total.failed, total.unanswered, static_cast<double>(total.requests) / elapsed);
    if (total.unanswered) std::printf("an unanswered request failed with: %s\n", total.lastError.c_str());
    std::printf("latency ms: p50 %.2f  p99 %.2f  max %.2f\n", percentile(total.latencyMs, 0.5),
                percentile(total.latencyMs, 0.99), total.latencyMs.empty() ? 0.0 : total.latencyMs.back());
    std::printf("log-ins %ld for %ld players\n", logins, players);
    std::printf("accepted vs stored: level %ld/%ld  custom %ld/%ld  ad batches %ld/%ld  ad events %ld/%ld\n",
                total.levels, storedLevels, total.customs, storedCustoms, total.batches, storedBatches,
                total.adEvents, storedAds);
    std::printf("reports stored %ld, distinct bodies %ld (a doubled row would repeat one)\n", stored, distinctBodies);
    std::filesystem::remove_all(dir);
    // Only the stored rows decide the exit code: refused requests alone do not fail the run, but a
    // report stored without its acceptance reaching the player does.
    const bool exact = total.levels == storedLevels && total.customs == storedCustoms &&
                       total.batches == storedBatches && total.adEvents == storedAds && stored == distinctBodies;
    return exact ? 0 : 1;
}
