// The cost of a frame of the real game in play: the shipped first scene,
// launcher, HUD and SDK, Sky level 25 with the levels before and after it,
// its Bullet world and obstacles, and the autoplay bot rolling the ball
// along the level as a player would. Headless (the frame is built but not
// drawn) and in a real GL window (under Xvfb, Mesa's software rasteriser).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <epoxy/gl.h>
#include <vector>

#include "PlaySession.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"

namespace {

template <class Backend> void playFrames(benchmark::State& state, bool drawn) {
    PlaySession<Backend> session("sky:25");
    if (!session.error().empty()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.frame();
        if (drawn) glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    state.counters["still_playing"] = session.playing() ? 1 : 0;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    const engine::RenderStats& drawnStats = session.engine().template subsystem<engine::Renderer>().stats();
    state.counters["draw_calls"] = drawnStats.drawCalls;
    state.counters["triangles"] = static_cast<double>(drawnStats.triangles);
}

void BM_SkyPlayFrameHeadless(benchmark::State& state) { playFrames<engine::HeadlessBackend>(state, false); }
void BM_SkyPlayFrameWindow(benchmark::State& state) { playFrames<engine::SdlBackend>(state, true); }

// Ten seconds of play each.
BENCHMARK(BM_SkyPlayFrameHeadless)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkyPlayFrameWindow)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
