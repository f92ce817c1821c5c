/*
 * Turns ad kinds into fixed text for the log. The returned views refer to string literals, so
 * callers may keep them without copying.
 */
#include "sdk/VnAdType.h"

// A new enum member needs its own case here, otherwise it is logged as UNKNOWN, as is a value such
// as 0 or 15 cast from an integer.
std::string_view toString(VnAdType type) {
    switch (type) {
    case VnAdType::BANNER:
        return "BANNER";
    case VnAdType::INTERSTITIAL:
        return "INTERSTITIAL";
    case VnAdType::REWARD_VIDEO:
        return "REWARD_VIDEO";
    case VnAdType::SPLASH:
        return "SPLASH";
    case VnAdType::NATIVE_BANNER:
        return "NATIVE_BANNER";
    case VnAdType::NATIVE_INTERSTITIAL:
        return "NATIVE_INTERSTITIAL";
    case VnAdType::NATIVE_ICON:
        return "NATIVE_ICON";
    case VnAdType::INTERSTITIAL_VIDEO:
        return "INTERSTITIAL_VIDEO";
    case VnAdType::NATIVE:
        return "NATIVE";
    case VnAdType::NATIVE_TEMPLATE:
        return "NATIVE_TEMPLATE";
    case VnAdType::NATIVE_SPLASH:
        return "NATIVE_SPLASH";
    case VnAdType::NATIVE_TEMPLATE_SPLASH:
        return "NATIVE_TEMPLATE_SPLASH";
    case VnAdType::NATIVE_TEMPLATE_INTERSTITIAL:
        return "NATIVE_TEMPLATE_INTERSTITIAL";
    case VnAdType::NATIVE_TEMPLATE_BANNER:
        return "NATIVE_TEMPLATE_BANNER";
    }
    return "UNKNOWN";
}
