/*
 * Picks the settings path by precedence: an explicit directory, then an absolute XDG_DATA_HOME,
 * then HOME.
 */
#include "core/SettingsStorePath.h"

namespace {
constexpr const char* kFileName = "settings.db";
}

std::filesystem::path settingsStorePath(std::string_view dataDir, const char* xdgDataHome, const char* home) {
    if (!dataDir.empty()) return std::filesystem::path(dataDir) / kFileName;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "rollway" / kFileName;
    // An unset or empty HOME leaves base empty, giving the relative path
    // .local/share/rollway/settings.db.
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::path();
    return base / ".local" / "share" / "rollway" / kFileName;
}
