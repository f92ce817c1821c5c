#pragma once

#include <functional>
#include <string>

// The answer of one HTTP request: the response text on success, the error
// text otherwise. Either action may be absent.
struct HttpRequestCallBack {
    std::function<void(const std::string&)> onSuccess;
    std::function<void(const std::string&)> onFail;

    HttpRequestCallBack() = default;
    HttpRequestCallBack(std::function<void(const std::string&)> success,
                        std::function<void(const std::string&)> fail)
        : onSuccess(std::move(success)), onFail(std::move(fail)) {}
};
