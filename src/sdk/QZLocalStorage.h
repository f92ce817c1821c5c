#pragma once

#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

// The SDK's entries in the platform's settings store. Every setter saves the
// store at once.
class QZLocalStorage {
public:
    static int getInt(std::string_view key, int defaultValue);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static void setInt(std::string_view key, int value);
    static void setString(std::string_view key, std::string_view value);

    // The store the SDK reads and writes: the game attaches the one that
    // holds its player record, and detaches it (null) before closing it.
    // Until one is attached the entries live in memory for the run only,
    // which is said once in the error log.
    static void attach(engine::SettingsStore* store);
};
