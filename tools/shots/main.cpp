// rollway-shots OUTDIR: opens the game's window, plays it from its first
// scene through the menu, the HUD, the win and lose panels, two Sky levels,
// the pause, mode and free-coins panels, and writes a PNG of each into
// OUTDIR. The save lives in a
// temporary folder; the SDK runs in development mode; no sound is played.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "ShotTour.h"
#include "bot/AutoplayDataDir.h"
#include "core/GameTypes.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/SdlBackend.h"
#include "sdk/PlatUtils.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rollway-shots OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "rollway-shots: cannot make %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    std::string error;
    AutoplayDataDir data; // a fresh record, removed afterwards
    if (!data.prepare("", error)) {
        std::fprintf(stderr, "rollway-shots: %s\n", error.c_str());
        return 1;
    }

    engine::Log::setQuiet(true);
    engine::Resources::setRoots({ROLLWAY_GENERATED_ASSETS, ROLLWAY_SOURCE_ASSETS});
    registerGameTypes(engine::ComponentRegistry::instance());
    PlatUtils::select(false, true);

    engine::Engine engine;
    engine.app().dataDir = data.path();
    // After the engine, so that it closes first (see app/main.cpp).
    engine::SdlBackend backend;
    if (!backend.open(engine, error)) {
        std::fprintf(stderr, "rollway-shots: cannot open a window: %s\n", error.c_str());
        return 1;
    }

    PlayerDataMgr::Instance();
    if (!engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main"))) {
        std::fprintf(stderr, "rollway-shots: the first scene (Scenes/Main) is missing from the assets\n");
        return 1;
    }

    engine::GameLoop loop(engine, backend);
    ShotTour tour(loop, outDir);
    loop.setInputFeed([&tour](engine::Engine& running) {
        tour.feed(running.input());
        if (tour.done()) running.app().quitRequested = true;
    });
    if (!loop.run(error)) {
        std::fprintf(stderr, "rollway-shots: %s\n", error.c_str());
        return 1;
    }
    if (!tour.failure().empty()) {
        std::fprintf(stderr, "rollway-shots: %s\n", tour.failure().c_str());
        return 1;
    }
    return 0;
}
