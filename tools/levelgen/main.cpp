// Builds the game's levels into a folder: templates and meshes. The same
// program version always writes the same bytes.
#include <cstdio>

#include "PixelLevels.h"
#include "SkyLevels.h"
#include "WaterLevels.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: levelgen OUTPUT_DIR\n");
        return 2;
    }
    bool ok = levelgen::writeSkyLevels(argv[1]);
    ok = levelgen::writePixelLevels(argv[1]) && ok;
    ok = levelgen::writeWaterLevels(argv[1]) && ok;
    return ok ? 0 : 1;
}
