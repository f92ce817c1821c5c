#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The folder the game's assets are read from: it holds "assets" (the
// hand-written ones) and "generated_assets" (what the content generators
// made). Looked for at run time so that an installed or moved game finds
// its own: $ROLLWAY_DATA_DIR when set, else the executable's own folder (the
// build tree), else <prefix>/share/rollway beside the executable's bin/.
class DataDir {
public:
    // The folder, or nothing with error naming every place looked at.
    static std::optional<std::filesystem::path> find(std::string& error);
    // The resource roots inside it, generated content first.
    static std::vector<std::filesystem::path> roots(const std::filesystem::path& dir);
};
