/*
 * Turns ad status values into fixed text for the log; the views point at string literals, so they
 * stay valid for the whole run.
 */
#include "sdk/VnAdStatus.h"

// The switch has no default, so compilers can warn about an unhandled member. A number outside the
// enum, such as 8, falls through to UNKNOWN.
std::string_view toString(VnAdStatus status) {
    switch (status) {
    case VnAdStatus::REQUEST:
        return "REQUEST";
    case VnAdStatus::REQUEST_SUCCESS:
        return "REQUEST_SUCCESS";
    case VnAdStatus::REQUEST_FAIL:
        return "REQUEST_FAIL";
    case VnAdStatus::SHOW_SUCCESS:
        return "SHOW_SUCCESS";
    case VnAdStatus::SHOW_FAIL:
        return "SHOW_FAIL";
    case VnAdStatus::CLICK:
        return "CLICK";
    case VnAdStatus::REWARD_SUCCESS:
        return "REWARD_SUCCESS";
    case VnAdStatus::REWARD_FAIL:
        return "REWARD_FAIL";
    case VnAdStatus::AD_ID_REQUEST:
        return "AD_ID_REQUEST";
    case VnAdStatus::AD_ID_REQUEST_SUCCESS:
        return "AD_ID_REQUEST_SUCCESS";
    case VnAdStatus::AD_ID_REQUEST_FAIL:
        return "AD_ID_REQUEST_FAIL";
    }
    return "UNKNOWN";
}
