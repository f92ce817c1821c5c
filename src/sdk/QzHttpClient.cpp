/*
 * Runs HTTP requests on libcurl's multi interface without blocking a frame. A get or post builds a
 * Transfer, which joins the multi handle at once when libcurl is loaded and otherwise waits in a
 * list that endOfFrame hands over after the worker has opened the library. endOfFrame then drives
 * the running transfers and marks the completed ones finished, which callers see by polling. Multi
 * holds plain pointers to transfers that callers own, so a destroyed Transfer takes itself out of
 * both lists, and a Multi that goes first finishes those still listed with an error.
 */
#include "sdk/QzHttpClient.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/core/Log.h"
#include "sdk/CurlLibrary.h"
#include "sdk/QzDeploymentSettings.h"

struct QzHttpClient::Multi {
    std::shared_ptr<const CurlLibrary> curl; // null until loaded
    CURLM* handle = nullptr;
    std::map<CURL*, Transfer*> running;
    std::vector<Transfer*> waiting; // for libcurl, in the order made

    // Transfers can outlive the client. Their weak pointers have already expired here, so they
    // cannot call back into remove, and finishing them with an error releases whoever polls them.
    // Without libcurl, running is empty and handle is null, so curl is not dereferenced.
    ~Multi() {
        for (auto& [easy, transfer] : running) {
            curl->multiRemoveHandle(handle, easy);
            transfer->finish("请求已取消");
        }
        for (Transfer* transfer : waiting) transfer->finish("请求已取消");
        if (handle) curl->multiCleanup(handle);
    }

    // A transfer that was never sent has a null easy_, which is no key of running, so the lookup
    // ends there.
    void remove(Transfer& transfer) {
        std::erase(waiting, &transfer);
        auto it = running.find(static_cast<CURL*>(transfer.easy_));
        if (it == running.end()) return;
        curl->multiRemoveHandle(handle, it->first);
        running.erase(it);
    }

    void send(Transfer& transfer);
};

namespace {

// Keeps the last status line ("HTTP/1.1 500 Internal Server Error"); there is
// one per answer when the server sends interim answers first.
std::size_t keepStatusLine(char* data, std::size_t size, std::size_t count, void* target) {
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        *static_cast<std::string*>(target) = std::move(line);
    }
    return size * count;
}

} // namespace

QzHttpClient::Transfer::~Transfer() {
    // libcurl wants an easy handle out of its multi handle before the clean-up, so this order
    // matters. curl_ keeps the library loaded for that last call even when the client is gone.
    if (auto multi = multi_.lock()) multi->remove(*this);
    if (easy_) curl_->easyCleanup(static_cast<CURL*>(easy_));
}

// Stops the transfer (curl fails it with a write error) once the answer
// would pass the limit.
std::size_t QzHttpClient::Transfer::appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    // Exactly 1048576 bytes still pass: with 1048000 held, a chunk of 576 is kept and one of 577
    // is refused. tooLarge_ lets endOfFrame tell this from other write errors.
    if (transfer->body_.size() + size * count > kMaxAnswerBytes) {
        transfer->tooLarge_ = true;
        return 0;
    }
    transfer->body_.append(data, size * count);
    return size * count;
}

void QzHttpClient::Transfer::finish(std::string error) {
    error_ = std::move(error);
    finished_ = true;
}

QzHttpClient::QzHttpClient(engine::Engine& engine) : QzHttpClient(engine, CurlLibrary::kFile) {}

QzHttpClient::QzHttpClient(engine::Engine&, std::string libraryFile)
    : libraryFile_(std::move(libraryFile)), multi_(std::make_shared<Multi>()) {}

// multi_ is released first, which cancels outstanding transfers. Destroying loading_ then waits
// for a worker still opening the library, since a std::async future blocks in its destructor.
QzHttpClient::~QzHttpClient() = default;

std::shared_ptr<QzHttpClient::Transfer> QzHttpClient::get(const std::string& url) { return start(url, nullptr); }

std::shared_ptr<QzHttpClient::Transfer> QzHttpClient::post(const std::string& url, const QzHttpForm& form) {
    std::string fields = encodeForm(form);
    return start(url, &fields);
}

std::string QzHttpClient::encodeForm(const QzHttpForm& form) {
    static constexpr char hex[] = "0123456789ABCDEF";
    auto escape = [](std::string& out, const std::string& text) {
        // unsigned char keeps the shifted index within 0 to 15 for bytes above 0x7F: 0xE5 becomes
        // %E5. A space becomes %20, not '+'.
        for (unsigned char c : text) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '-' || c == '.' || c == '_' || c == '~';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 0x0F];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        escape(out, name);
        out += '=';
        escape(out, value);
    }
    return out;
}

std::shared_ptr<QzHttpClient::Transfer> QzHttpClient::start(const std::string& url, std::string* postFields) {
    std::shared_ptr<Transfer> transfer(new Transfer());
    transfer->url_ = url;
    if (postFields) {
        transfer->post_ = true;
        transfer->postFields_ = std::move(*postFields);
    }
    transfer->multi_ = multi_;
    // After a failed load curl stays null, so later requests queue here too and get the stored
    // error at the end of a frame, not inside this call.
    if (multi_->curl)
        multi_->send(*transfer);
    else
        multi_->waiting.push_back(transfer.get());
    return transfer;
}

void QzHttpClient::Multi::send(Transfer& transfer) {
    static_assert(sizeof transfer.errorBuffer_ >= CURL_ERROR_SIZE);
    CURL* easy = handle ? curl->easyInit() : nullptr;
    if (!easy) {
        transfer.finish("无法创建HTTP请求");
        return;
    }
    // libcurl keeps bare pointers to the error buffer, the post fields and the callback targets
    // set below, so the Transfer must stay at its address while it runs.
    transfer.easy_ = easy;
    transfer.curl_ = curl;
    auto set = curl->easySetopt;
    set(easy, CURLOPT_URL, transfer.url_.c_str());
    set(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback servers (tests, the local analytics server) never go through a proxy.
    set(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    set(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer_);
    set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    const QzDeploymentSettings& settings = QzDeploymentSettings::current();
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutSeconds * 1000));
    set(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.requestTimeoutSeconds * 1000));
    set(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    set(easy, CURLOPT_WRITEFUNCTION, Transfer::appendBody);
    set(easy, CURLOPT_WRITEDATA, &transfer);
    set(easy, CURLOPT_HEADERFUNCTION, keepStatusLine);
    set(easy, CURLOPT_HEADERDATA, &transfer.statusLine_);
    // The explicit size spares libcurl from measuring the text; an empty form is still a POST,
    // with a body of zero bytes.
    if (transfer.post_) {
        set(easy, CURLOPT_POSTFIELDS, transfer.postFields_.c_str());
        set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.postFields_.size()));
    }
    if (curl->multiAddHandle(handle, easy) != CURLM_OK) {
        transfer.finish("无法发送HTTP请求");
        return;
    }
    running[easy] = &transfer;
}

void QzHttpClient::sendWaiting() {
    if (!multi_->curl && libraryError_.empty()) {
        // Started after the frame is drawn: the loader is shared, and the
        // frame's own first GL calls look their functions up through it.
        if (!loading_.valid()) {
            auto load = [file = libraryFile_] {
                Loaded loaded;
                loaded.curl = CurlLibrary::open(file.c_str(), loaded.error);
                return loaded;
            };
            try {
                loading_ = std::async(std::launch::async, load);
            } catch (const std::system_error&) {
                loading_ = std::async(std::launch::deferred, load); // no thread: loaded right here
            }
        }
        // The zero wait only polls, so a busy worker costs the frame nothing. A deferred load
        // reports deferred, not timeout, and get() then runs it on this thread.
        if (loading_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
        Loaded loaded = loading_.get();
        if (loaded.curl) {
            multi_->curl = std::move(loaded.curl);
            multi_->handle = multi_->curl->multiInit();
        } else {
            // The fixed wording keeps this text non-empty even without a loader reason, and a
            // non-empty text is what prevents another load attempt.
            libraryError_ = "无法加载网络库（" + loaded.error + "）";
            engine::Log::warning("network: the SDK's requests fail, libcurl did not load (" + loaded.error + ")");
        }
    }
    std::vector<Transfer*> waiting;
    waiting.swap(multi_->waiting);
    for (Transfer* transfer : waiting) {
        if (multi_->curl)
            multi_->send(*transfer);
        else
            transfer->finish(libraryError_);
    }
}

std::size_t QzHttpClient::inFlight() const { return multi_->running.size() + multi_->waiting.size(); }

void QzHttpClient::endOfFrame() {
    if (!multi_->waiting.empty()) sendWaiting();
    // Only send fills running, and only with a loaded library and a multi handle, so past this
    // check both can be used.
    if (multi_->running.empty()) return;
    const CurlLibrary& curl = *multi_->curl;
    int stillRunning = 0;
    curl.multiPerform(multi_->handle, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl.multiInfoRead(multi_->handle, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = multi_->running.find(message->easy_handle);
        if (it == multi_->running.end()) continue;
        Transfer& transfer = *it->second;
        multi_->remove(transfer);

        const CURLcode code = message->data.result;
        if (transfer.tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
            transfer.body_.clear();
            transfer.finish("回答超过" + std::to_string(kMaxAnswerBytes) + "字节，已中断");
            continue;
        }
        if (code != CURLE_OK) {
            transfer.finish(transfer.errorBuffer_[0] ? transfer.errorBuffer_ : curl.easyStrerror(code));
            continue;
        }
        curl.easyGetinfo(static_cast<CURL*>(transfer.easy_), CURLINFO_RESPONSE_CODE, &transfer.status_);
        // Redirects are not followed, so a 302 counts as a success with its own body, while a 404
        // fails but keeps its body. The empty error is what failed() reads as success.
        if (transfer.status_ >= 400)
            transfer.finish(transfer.statusLine_.empty() ? "HTTP " + std::to_string(transfer.status_)
                                                         : transfer.statusLine_);
        else
            transfer.finish({});
    }
}
