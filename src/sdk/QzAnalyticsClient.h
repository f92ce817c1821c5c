#pragma once

#include <functional>
#include <string>

// The analytics log-in as the editor/other tool needs it: the answer comes
// once, as (succeeded, answer or error text).
class QzAnalyticsClient {
public:
    using LoginCallBack = std::function<void(bool, const std::string&)>;

    virtual ~QzAnalyticsClient() = default;
    virtual void login(LoginCallBack cb) = 0;
};
