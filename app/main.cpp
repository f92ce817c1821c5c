#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = engine::CommandLine::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "rollway: %s\n%s", error.c_str(), engine::CommandLine::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", engine::CommandLine::usage().c_str());
        return 0;
    }

    engine::Engine engine;
    const float frameTime = 1.0f / 60.0f;
    for (long long frame = 0; options->frames < 0 || frame < options->frames; ++frame) {
        engine.input().beginFrame();
        engine.runFrame(frameTime);
        if (engine.app().quitRequested) break;
    }
    return 0;
}
