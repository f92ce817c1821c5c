// soundgen OUTDIR NAME...: writes OUTDIR/NAME.wav for each sound the game
// asks for. The build passes the catalog's names; a name without a recipe,
// or a recipe no one asked for, fails the build so the two never drift apart.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "Recipes.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundgen OUTDIR NAME...\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::set<std::string> wanted(argv + 2, argv + argc);

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const soundgen::Recipe& recipe : soundgen::recipes()) {
        if (!wanted.erase(recipe.name)) {
            std::fprintf(stderr, "soundgen: %s has a recipe but is not in the catalog\n",
                         recipe.name.c_str());
            ++failures;
            continue;
        }
        const soundgen::Sound sound = recipe.make();
        std::string error;
        if (!soundgen::writeWav((outDir / (recipe.name + ".wav")).string(), sound.channels, sound.interleaved,
                                error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            ++failures;
        }
    }
    for (const std::string& name : wanted) {
        std::fprintf(stderr, "soundgen: no recipe for %s\n", name.c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
