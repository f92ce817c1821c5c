/*
 * Holds the one installed Android host for the whole program and queues the messages it posts from
 * other threads until they are collected.
 */
#include "sdk/QzAndroidHost.h"

#include "sdk/QzAndroidHostJni.h"
#include "sdk/QzConstant.h"

namespace {

std::shared_ptr<QzAndroidHost>& installed() {
    static std::shared_ptr<QzAndroidHost> host;
    return host;
}

} // namespace

void QzAndroidHost::postMessage(std::string method, std::string text) {
    std::lock_guard lock(inboxLock_);
    inbox_.push_back({std::move(method), std::move(text)});
}

std::vector<QzAndroidHost::Message> QzAndroidHost::takeMessages() {
    std::lock_guard lock(inboxLock_);
    // Takes the whole list under the lock and leaves an empty one, so a message posted afterwards
    // waits for the next call.
    return std::exchange(inbox_, {});
}

std::shared_ptr<QzAndroidHost> QzAndroidHost::connect(std::string& error) {
    if (installed()) return installed();
#if defined(__ANDROID__)
    // A null result leaves nothing installed, so the next connect tries again.
    installed() = QzAndroidHostJni::open(error);
    return installed();
#else
    error = std::string("ClassNotFoundException: ") + QzConstant::JniClassName +
            " (no Android host in this build)";
    return nullptr;
#endif
}

std::shared_ptr<QzAndroidHost> QzAndroidHost::current() { return installed(); }

void QzAndroidHost::install(std::shared_ptr<QzAndroidHost> host) { installed() = std::move(host); }
