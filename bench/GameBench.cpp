// The cost of a frame of the real game in play: the shipped first scene,
// launcher, HUD and SDK, Sky level 25 with the levels before and after it,
// its Bullet world and obstacles, and the autoplay bot rolling the ball
// along the level as a player would. Headless (the frame is built but not
// drawn) and in a real GL window (under Xvfb, Mesa's software rasteriser).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <epoxy/gl.h>
#include <optional>
#include <string>
#include <vector>

#include "bot/AutoplayDataDir.h"
#include "bot/AutoplayPlan.h"
#include "bot/AutoplayRun.h"
#include "core/Common.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"
#include "sdk/PlatUtils.h"
#include "support/ShippedGame.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames from the start-up to the run: loading, the menu, the bot's swipe.
constexpr int kMostStartFrames = 60 * 30;
// Frames of play before the measured ones, past the run's first second.
constexpr int kWarmFrames = 60;

template <class Backend> void playFrames(benchmark::State& state, bool drawn) {
    useShippedGame();
    engine::Log::setQuiet(true);
    AutoplayDataDir data;
    std::string error;
    if (!data.prepare("", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PlatUtils::select(false, true);
    Common::Instance().isGame = false;
    engine::Engine engine;
    engine.app().dataDir = data.path();
    // After the engine, so that it closes first, as in the game.
    Backend backend;
    if (!backend.open(engine, error)) {
        state.SkipWithError(("no backend: " + error).c_str());
        return;
    }
    PlayerDataMgr::Instance();
    engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main"));
    std::optional<AutoplayRun> run;
    run.emplace(AutoplayPlan::parse("sky:25", error).value());

    auto frame = [&] {
        backend.pollEvents(engine);
        run->feed(engine.input());
        engine.runFrame(kFrame);
        backend.present();
        if (drawn) glFinish();
    };
    for (int i = 0; i < kMostStartFrames && !Common::Instance().isGame; ++i) frame();
    if (!Common::Instance().isGame) {
        state.SkipWithError("the bot did not start the run");
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) frame();

    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    state.counters["still_playing"] = Common::Instance().isGame ? 1 : 0;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    const engine::RenderStats& drawnStats = engine.subsystem<engine::Renderer>().stats();
    state.counters["draw_calls"] = drawnStats.drawCalls;
    state.counters["triangles"] = static_cast<double>(drawnStats.triangles);
    run.reset();
    PlatUtils::select(false, false);
}

void BM_SkyPlayFrameHeadless(benchmark::State& state) { playFrames<engine::HeadlessBackend>(state, false); }
void BM_SkyPlayFrameWindow(benchmark::State& state) { playFrames<engine::SdlBackend>(state, true); }

// Ten seconds of play each.
BENCHMARK(BM_SkyPlayFrameHeadless)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkyPlayFrameWindow)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
