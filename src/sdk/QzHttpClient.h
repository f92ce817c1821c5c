#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
}
struct CurlLibrary;

// Form fields in the order they are sent.
using QzHttpForm = std::vector<std::pair<std::string, std::string>>;

// The SDK's HTTP client: libcurl's multi interface, polled once at the end
// of every frame on the main thread, so a request in flight never holds a
// frame up. A request makes progress only while frames run. Every request is
// bounded: http and https only, the connect and whole-request time-outs of
// the deployment settings, and at most kMaxAnswerBytes of answer; each
// refusal is a transport failure with its own text.
//
// libcurl is opened on a worker once the frame of the first request has been
// drawn (CurlLibrary); requests made until it is there wait for it, and fail
// with the loader's reason should it not load.
class QzHttpClient : public engine::Subsystem {
    struct Multi;

public:
    // The largest answer taken in; a log-in answer is a few kilobytes.
    static constexpr std::size_t kMaxAnswerBytes = 1 << 20;

    // One request. Dropping the last reference cancels it if it still runs.
    class Transfer {
    public:
        ~Transfer();
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;

        bool finished() const { return finished_; }
        // A transport failure or an answer with status 400 or above.
        bool failed() const { return !error_.empty(); }
        // The platform's text of the failure: curl's message, or the status
        // line of the answer ("HTTP/1.1 500 Internal Server Error").
        const std::string& error() const { return error_; }
        const std::string& body() const { return body_; }
        long status() const { return status_; }

    private:
        friend class QzHttpClient;
        friend struct Multi;
        Transfer() = default;
        void finish(std::string error);
        static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* transfer);

        void* easy_ = nullptr; // CURL*, once sent
        std::shared_ptr<const CurlLibrary> curl_;
        std::weak_ptr<Multi> multi_;
        std::string url_;
        bool post_ = false;
        std::string postFields_;
        std::string body_;
        std::string statusLine_;
        std::string error_;
        long status_ = 0;
        bool finished_ = false;
        bool tooLarge_ = false;
        char errorBuffer_[256] = {};
    };

    explicit QzHttpClient(engine::Engine& engine);
    // With another libcurl file than the one the game uses.
    QzHttpClient(engine::Engine& engine, std::string libraryFile);
    ~QzHttpClient() override;

    std::shared_ptr<Transfer> get(const std::string& url);
    // The form goes as application/x-www-form-urlencoded.
    std::shared_ptr<Transfer> post(const std::string& url, const QzHttpForm& form);
    // name=value pairs joined by '&', every byte but A-Z a-z 0-9 - . _ ~
    // written as %XX.
    static std::string encodeForm(const QzHttpForm& form);

    // Sent or waiting for libcurl.
    std::size_t inFlight() const;

    // Before the SDK timers, so that a timer sees the answers of its frame.
    int order() const override { return -1; }
    void endOfFrame() override;

private:
    struct Loaded {
        std::shared_ptr<const CurlLibrary> curl;
        std::string error;
    };

    std::shared_ptr<Transfer> start(const std::string& url, std::string* postFields);
    // Sends the requests that waited for libcurl, once it is loaded.
    void sendWaiting();

    std::string libraryFile_;
    std::future<Loaded> loading_;
    std::string libraryError_; // the requests' failure when libcurl did not load
    std::shared_ptr<Multi> multi_;
};
