/*
 * Sets the branch flags together; development mode counts only off Android.
 */
#include "sdk/PlatUtils.h"

void PlatUtils::select(bool android, bool developmentMode) {
    isAndroid = android;
    isDebug = !android && developmentMode;
    isWechat = false;
}
