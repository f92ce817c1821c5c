#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/QzCipher.h"

// The reference server's own settings file (--config):
//   {"app_data": {...}, "cipher": {"password": "...", "salt": "...", "iv": "..."}}
// "app_data" goes to every player in the log-in answer; "cipher" holds the
// same secrets as the game's deployment settings, to decipher enciphered
// reports. Both are optional.
struct AnalyticsSettings {
    // Null when the file gives none: the log-in answer then has no app_data.
    nlohmann::ordered_json appData;
    // None: enciphered reports are refused.
    std::shared_ptr<const QzCipher> cipher;

    // Fills error, naming the file and what is wrong, and gives nothing when
    // the file cannot be used. The texts never show a secret.
    static std::optional<AnalyticsSettings> load(const std::filesystem::path& file, std::string& error);
};
