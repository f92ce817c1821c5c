#pragma once

#include <string_view>

// Steps of an ad's life, numbered as the analytics server counts them
// (8 and 9 are not used).
enum class VnAdStatus {
    REQUEST = 0,
    REQUEST_SUCCESS = 1,
    REQUEST_FAIL = 2,
    SHOW_SUCCESS = 3,
    SHOW_FAIL = 4,
    CLICK = 5,
    REWARD_SUCCESS = 6,
    REWARD_FAIL = 7,
    AD_ID_REQUEST = 10,
    AD_ID_REQUEST_SUCCESS = 11,
    AD_ID_REQUEST_FAIL = 12,
};

// The member's name, as log lines write it.
std::string_view toString(VnAdStatus status);
