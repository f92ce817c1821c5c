#pragma once

#include <string>

// One location's switches from the server configuration. A location without
// an entry behaves as this default: banners and interstitials allowed.
struct QzAdConfig {
    int location = -1;
    bool show_banner_ad = true;
    bool show_intersitial_ad = true;

    // "#location=1 #show_banner_ad=True #show_intersitial_ad=False"
    std::string toString() const;
};
