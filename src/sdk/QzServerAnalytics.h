#pragma once

#include "sdk/QzAnalyticsClient.h"

// The log-in of the editor/other branch: the analytics client's own, which
// asks the server (and answers at once in development mode).
class QzServerAnalytics : public QzAnalyticsClient {
public:
    void login(LoginCallBack cb) override;
};
