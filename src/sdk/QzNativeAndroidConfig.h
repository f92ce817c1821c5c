#pragma once

#include <string>

// What the Android host's configuration tells about the application.
struct QzNativeAndroidConfig {
    std::string appId;
    std::string version = "1.0.0";
    std::string channel = "1.0.0";
};
