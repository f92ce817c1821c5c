#pragma once

#include <filesystem>
#include <string_view>

// The settings file of the game: inside dataDir when one was given on the
// command line, otherwise in the XDG data directory "rollway" under
// XDG_DATA_HOME, or under HOME/.local/share when XDG_DATA_HOME is unset or not
// absolute. Null environment values count as unset.
std::filesystem::path settingsStorePath(std::string_view dataDir, const char* xdgDataHome, const char* home);
