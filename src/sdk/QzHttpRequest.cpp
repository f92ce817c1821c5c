/*
 * Turns a client request into a task: the request starts, awaitAnswer suspends until the transfer
 * is finished, then logs the outcome and calls the matching callback if one is set. The callbacks
 * thus run when the task resumes, not inside libcurl.
 */
#include "sdk/QzHttpRequest.h"

#include <memory>

#include "engine/core/Engine.h"
#include "sdk/QzUtils.h"

namespace {

QzHttpClient& client() { return engine::Engine::current().subsystem<QzHttpClient>(); }

engine::Task awaitAnswer(std::shared_ptr<QzHttpClient::Transfer> transfer, const char* name, std::string url,
                         HttpRequestCallBack cb, bool logAnswer) {
    // The by-value parameter keeps the transfer alive across the wait, so the plain pointer stays
    // valid; dropping the suspended task releases that reference.
    co_await engine::waitUntil([t = transfer.get()] { return t->finished(); });
    if (!transfer->failed()) {
        QzUtils::showLog(std::string(name) + " success result:" +
                         (logAnswer ? transfer->body() : "<" + std::to_string(transfer->body().size()) + "字节，不记录>"));
        if (cb.onSuccess) cb.onSuccess(transfer->body());
    } else {
        QzUtils::showLog(std::string(name) + " #url=" + url + " #erro:" + transfer->error());
        if (cb.onFail) cb.onFail(transfer->error());
    }
}

} // namespace

engine::Task QzHttpRequest::GetRequest(std::string url, HttpRequestCallBack cb) {
    QzUtils::showLog("GetRequest #url=" + url);
    co_await awaitAnswer(client().get(url), "GetRequest", url, std::move(cb), true);
}

engine::Task QzHttpRequest::PostRequest(std::string url, QzHttpForm form, HttpRequestCallBack cb, bool logAnswer) {
    co_await awaitAnswer(client().post(url, form), "PostRequest", url, std::move(cb), logAnswer);
}
