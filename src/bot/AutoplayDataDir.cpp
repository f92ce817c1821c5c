/*
 * Picks the record's folder in prepare and remembers whether it made that folder itself, since the
 * destructor deletes only a folder that prepare created.
 */
#include "bot/AutoplayDataDir.h"

#include <cstdlib>
#include <system_error>

#include "core/SettingsStorePath.h"

AutoplayDataDir::~AutoplayDataDir() {
    if (!temporary_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool AutoplayDataDir::prepare(const std::string& given, std::string& error) {
    if (!given.empty()) {
        const std::filesystem::path save = settingsStorePath(given, nullptr, nullptr);
        std::error_code ec;
        if (std::filesystem::exists(save, ec)) {
            error = "the bot starts from a fresh record, but " + given + " already holds a save (" + save.string() +
                    "); give an empty --data-dir, or none";
            return false;
        }
        path_ = given;
        return true;
    }
    // mkdtemp replaces the six X's in place, so on success pattern holds the real folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "rollway-autoplay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder for the bot's record";
        return false;
    }
    path_ = pattern;
    // Set only once the folder exists; a given folder leaves it false and is kept.
    temporary_ = true;
    return true;
}
