/*
 * Builds a list of candidate folders, tests each on disk in order and returns the first that
 * passes; the same list then words the error when none does.
 */
#include "DataDir.h"

#include <cstdlib>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool holdsGameData(const fs::path& dir) {
    std::error_code ec;
    // With an error_code, a missing or unreadable path counts as false instead of throwing.
    return fs::is_regular_file(dir / "assets" / "Scenes" / "Main.json", ec) &&
           fs::is_directory(dir / "generated_assets", ec);
}

} // namespace

std::optional<fs::path> DataDir::find(std::string& error) {
    std::vector<fs::path> places;
    // A set variable replaces the other candidates, so a wrong value fails instead of falling
    // back; an empty one counts as unset.
    if (const char* chosen = std::getenv("ROLLWAY_DATA_DIR"); chosen && *chosen) {
        places.emplace_back(chosen);
    } else {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            places.push_back(exe.parent_path());
            // For example, /opt/bin/rollway gives /opt/share/rollway.
            places.push_back(exe.parent_path().parent_path() / "share" / "rollway");
        }
    }
    for (const fs::path& place : places)
        if (holdsGameData(place)) return place;
    error = "cannot find the game's data (assets/ and generated_assets/); looked in";
    for (size_t i = 0; i < places.size(); ++i) error += (i ? ", " : " ") + places[i].string();
    if (places.empty()) error += " no place: the program's own path is unknown";
    error += "; set ROLLWAY_DATA_DIR to the folder that holds them";
    return std::nullopt;
}

std::vector<fs::path> DataDir::roots(const fs::path& dir) {
    return {dir / "generated_assets", dir / "assets"};
}
