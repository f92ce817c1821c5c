/*
 * Forwards the log-in unchanged to QzGameAnalytics, which answers through the callback.
 */
#include "sdk/QzServerAnalytics.h"

#include "sdk/QzGameAnalytics.h"

void QzServerAnalytics::login(LoginCallBack cb) { QzGameAnalytics::login(std::move(cb)); }
