#pragma once

#include <functional>
#include <string>

// What a rewarded-video request waits for: exactly one of the two runs.
struct RewardVideoCallBack {
    std::function<void()> onSuccess;
    std::function<void(const std::string&)> onFail;

    RewardVideoCallBack() = default;
    RewardVideoCallBack(std::function<void()> success, std::function<void(const std::string&)> fail)
        : onSuccess(std::move(success)), onFail(std::move(fail)) {}
};
