#pragma once

#include <string>

// The editor/other branch's record; nothing in the configuration fills it.
struct QzDebugConfig {
    std::string appId;
    std::string version = "1.0.0";
};
