// Builds the game's levels into a folder: templates and meshes. The same
// program version always writes the same bytes.
#include <cstdio>
#include <filesystem>

#include "PixelLevels.h"
#include "SkyLevels.h"
#include "WaterLevels.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: levelgen OUTPUT_DIR\n");
        return 2;
    }
    // The mesh folder is the generator's alone: emptied first, it keeps no
    // file of an earlier build (an older format would be found first).
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(argv[1]) / "Meshes", ec);
    if (ec) {
        std::fprintf(stderr, "levelgen: cannot empty %s/Meshes: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    bool ok = levelgen::writeSkyLevels(argv[1]);
    ok = levelgen::writePixelLevels(argv[1]) && ok;
    ok = levelgen::writeWaterLevels(argv[1]) && ok;
    return ok ? 0 : 1;
}
