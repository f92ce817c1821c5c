#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <httplib.h>

#include "AnalyticsService.h"
#include "ReportStore.h"

// The reference server's service on a free loopback port of this process,
// over a real SQLite file, with a clock that stands still unless moved.
class InProcessServer {
public:
    InProcessServer(const std::filesystem::path& db, AnalyticsSettings settings)
        : store_(db), service_(store_, std::move(settings), [this] { return now; }) {
        service_.mount(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~InProcessServer() {
        server_.stop();
        thread_.join();
    }
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    int port() const { return port_; }
    ReportStore& store() { return store_; }

    std::int64_t now = 1'700'000'000'000;

private:
    ReportStore store_;
    AnalyticsService service_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};
