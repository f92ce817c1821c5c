#pragma once

#include <string>

// Settings every branch has, whatever the platform object says.
struct QzOtherConfig {
    // The application's id on the analytics server.
    std::string vn_app_id;
};
