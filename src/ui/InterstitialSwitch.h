#pragma once

#include <string_view>

// The interstitial a panel shows on opening (location 2) when its switch in
// the SDK configuration, such as "isInterstitial_Pause", is exactly "true".
void showSwitchedInterstitial(std::string_view switchKey);
