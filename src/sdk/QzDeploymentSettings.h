#pragma once

#include <filesystem>
#include <string>

// Settings of one deployment of the game: where the analytics server is,
// the cipher's secrets, whether reports go enciphered, and how long a
// request may take. The game ships its defaults in the resource
// "QzConfig/deployment"; a publisher overrides any of them in the file
// userFile() names, which is read over the shipped ones.
struct QzDeploymentSettings {
    static constexpr const char* kResource = "QzConfig/deployment";
    static constexpr const char* kDefaultAnalyticsBaseUrl = "http://127.0.0.1:8787/";

    // Always ends in "/".
    std::string analyticsBaseUrl = kDefaultAnalyticsBaseUrl;
    // Empty when the settings do not give them.
    std::string cipherPassword;
    std::string cipherSaltBase64;
    std::string cipherIvBase64;
    // Reports carry "is_aes" true and their form field holds the Base64
    // ciphertext of the JSON text.
    bool encipherReports = false;
    // Bounds of every SDK request: reaching the server, and the whole
    // exchange. An unanswering server fails like an unreachable one.
    double connectTimeoutSeconds = 5;
    double requestTimeoutSeconds = 10;

    // The settings of this run, read once (on first use) and kept.
    static const QzDeploymentSettings& current();
    // The next current() reads the files again (the SDK ended, or a file
    // changed under a test).
    static void forget();

    // $XDG_CONFIG_HOME/rollway/deployment.json, or
    // ~/.config/rollway/deployment.json when XDG_CONFIG_HOME is not set;
    // empty when neither variable is set.
    static std::filesystem::path userFile();

    // The shipped settings with the user file's members over them. A user
    // file that cannot be used is named in one error line and the shipped
    // settings apply alone; a damaged shipped resource is named likewise and
    // the built-in values apply.
    static QzDeploymentSettings load();
};
