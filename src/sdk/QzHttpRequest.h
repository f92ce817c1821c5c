#pragma once

#include <string>

#include "engine/coro/Task.h"
#include "sdk/HttpRequestCallBack.h"
#include "sdk/QzHttpClient.h"

// The SDK's two requests as resumable tasks: each waits for its answer over
// frames and then calls one of cb's actions, on the main loop. No retry; the
// client bounds how long a request may take.
class QzHttpRequest {
public:
    static engine::Task GetRequest(std::string url, HttpRequestCallBack cb);
    // logAnswer false writes only the answer's size to the log.
    static engine::Task PostRequest(std::string url, QzHttpForm form, HttpRequestCallBack cb, bool logAnswer = true);
};
