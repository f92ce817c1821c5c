#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

// A real HTTP server on a free loopback port, standing in for the
// publisher's analytics server: it keeps every request it got and answers
// each path with the status and text set for it ({"code":0} by default).
// hold() makes answers wait until release(), so a test can run frames while
// a request is in flight.
class AnalyticsServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
        std::string data; // the form field "data", decoded by the server
    };

    AnalyticsServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~AnalyticsServer() {
        release();
        server_.stop();
        thread_.join();
    }
    AnalyticsServer(const AnalyticsServer&) = delete;
    AnalyticsServer& operator=(const AnalyticsServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    void answer(const std::string& path, int status, std::string text) {
        std::lock_guard lock(mutex_);
        answers_[path] = {status, std::move(text)};
    }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<Request> requestsTo(const std::string& path) const {
        std::vector<Request> out;
        for (Request& r : requests())
            if (r.path == path) out.push_back(std::move(r));
        return out;
    }

private:
    struct Answer {
        int status = 200;
        std::string text = R"({"code":0})";
    };

    void handle(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        requests_.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body,
                             req.get_param_value("data")});
        changed_.notify_all();
        // Bounded, so that a test that forgets to release cannot hang.
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !held_; });
        const Answer a = answers_.count(req.path) ? answers_.at(req.path) : Answer{};
        res.status = a.status;
        res.set_content(a.text, "application/json");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
    bool held_ = false;
};
