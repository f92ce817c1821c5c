#pragma once

#include "sdk/QzAnalyticsClient.h"

// The log-in of development mode: nothing is sent and the answer is a
// success at once.
class QzDevelopmentAnalytics : public QzAnalyticsClient {
public:
    void login(LoginCallBack cb) override;
};
