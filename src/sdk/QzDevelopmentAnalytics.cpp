/*
 * Logs the call and answers success with empty text before returning.
 */
#include "sdk/QzDevelopmentAnalytics.h"

#include "sdk/QzUtils.h"

void QzDevelopmentAnalytics::login(LoginCallBack cb) {
    QzUtils::showLog("[VnAnalytics] --- 调用登录接口");
    if (cb) cb(true, "");
}
