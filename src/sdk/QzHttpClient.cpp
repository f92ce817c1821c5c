#include "sdk/QzHttpClient.h"

#include <mutex>

#include <curl/curl.h>

#include "sdk/QzDeploymentSettings.h"

struct QzHttpClient::Multi {
    CURLM* handle = nullptr;
    std::map<CURL*, Transfer*> running;

    Multi() : handle(curl_multi_init()) {}
    ~Multi() {
        for (auto& [easy, transfer] : running) {
            curl_multi_remove_handle(handle, easy);
            transfer->finish("请求已取消");
        }
        if (handle) curl_multi_cleanup(handle);
    }

    void remove(Transfer& transfer) {
        auto it = running.find(static_cast<CURL*>(transfer.easy_));
        if (it == running.end()) return;
        curl_multi_remove_handle(handle, it->first);
        running.erase(it);
    }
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

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

QzHttpClient::Transfer::~Transfer() {
    if (auto multi = multi_.lock()) multi->remove(*this);
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

// Stops the transfer (curl fails it with a write error) once the answer
// would pass the limit.
std::size_t QzHttpClient::Transfer::appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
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

QzHttpClient::QzHttpClient(engine::Engine&) {
    initialiseCurlOnce();
    multi_ = std::make_shared<Multi>();
}

QzHttpClient::~QzHttpClient() = default;

std::shared_ptr<QzHttpClient::Transfer> QzHttpClient::get(const std::string& url) { return start(url, nullptr); }

std::shared_ptr<QzHttpClient::Transfer> QzHttpClient::post(const std::string& url, const QzHttpForm& form) {
    std::string fields = encodeForm(form);
    return start(url, &fields);
}

std::string QzHttpClient::encodeForm(const QzHttpForm& form) {
    static constexpr char hex[] = "0123456789ABCDEF";
    auto escape = [](std::string& out, const std::string& text) {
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
    static_assert(sizeof transfer->errorBuffer_ >= CURL_ERROR_SIZE);
    CURL* easy = curl_easy_init();
    if (!easy || !multi_->handle) {
        transfer->finish("无法创建HTTP请求");
        if (easy) curl_easy_cleanup(easy);
        return transfer;
    }
    transfer->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback servers (tests, the local analytics server) never go through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    const QzDeploymentSettings& settings = QzDeploymentSettings::current();
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.requestTimeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Transfer::appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, keepStatusLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->statusLine_);
    if (postFields) {
        transfer->postFields_ = std::move(*postFields);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postFields_.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postFields_.size()));
    }
    if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) {
        transfer->finish("无法发送HTTP请求");
        return transfer;
    }
    transfer->multi_ = multi_;
    multi_->running[easy] = transfer.get();
    return transfer;
}

std::size_t QzHttpClient::inFlight() const { return multi_->running.size(); }

void QzHttpClient::endOfFrame() {
    if (multi_->running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(multi_->handle, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &queued)) {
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
            transfer.finish(transfer.errorBuffer_[0] ? transfer.errorBuffer_ : curl_easy_strerror(code));
            continue;
        }
        curl_easy_getinfo(static_cast<CURL*>(transfer.easy_), CURLINFO_RESPONSE_CODE, &transfer.status_);
        if (transfer.status_ >= 400)
            transfer.finish(transfer.statusLine_.empty() ? "HTTP " + std::to_string(transfer.status_)
                                                         : transfer.statusLine_);
        else
            transfer.finish({});
    }
}
