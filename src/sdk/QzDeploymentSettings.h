#pragma once

#include <optional>
#include <string>

// Settings of one deployment of the game, read from the resource
// "QzConfig/deployment": where the analytics server is and the cipher's
// secrets. Nothing of it is built into the program, except a loopback
// address for the server when the file names none.
struct QzDeploymentSettings {
    static constexpr const char* kResource = "QzConfig/deployment";
    static constexpr const char* kDefaultAnalyticsBaseUrl = "http://127.0.0.1:8787/";

    // Always ends in "/".
    std::string analyticsBaseUrl = kDefaultAnalyticsBaseUrl;
    // Empty when the file does not give them.
    std::string cipherPassword;
    std::string cipherSaltBase64;
    std::string cipherIvBase64;

    // The settings as the resource has them now. A missing file gives the
    // defaults; a malformed one is logged, naming what is wrong, and gives
    // the defaults too.
    static QzDeploymentSettings load();
};
