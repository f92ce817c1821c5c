// Builds the game's levels into a folder: templates and meshes. The same
// program version always writes the same bytes.
#include <cstdio>

#include "SkyLevels.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: levelgen OUTPUT_DIR\n");
        return 2;
    }
    return levelgen::writeSkyLevels(argv[1]) ? 0 : 1;
}
