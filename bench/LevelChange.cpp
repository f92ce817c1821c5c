// The frames of a level change in the real game: the expert bot plays a
// chain of levels (LevelChange sky:1-50) from the start-up on, and every
// frame is timed, input, frame and presentation together. It prints, for
// each change from one run to the next (the frames from the run's end to
// the next run's start: the win, the next level's build, the panels), the
// largest frame; the frame of a switch to another mode (and the frame after
// it, the same scene drawn again); and the median play frame they are
// compared with (and the largest play frame, which holds the reading ahead
// of the next level). With --window the frames are drawn in a GL
// window (glFinish after each), as a player sees them.
//
// Run under callgrind with --collect-atstart=no, it collects the frame that
// ends each run (the win, where the next level is taken in and the last one
// destroyed), the frame after it, each frame that switches the game's mode
// and the frame after that (drawing the same scene again, for comparison),
// each as a part of its own, and also the Nth frame of each change
// with LEVELCHANGE_DUMP_AT=N, or every frame of a change with
// LEVELCHANGE_DUMP_AT=every (and with LEVELCHANGE_TRACE set, every frame of a
// change is printed to stderr):
//   valgrind --tool=callgrind --collect-atstart=no build/bench/LevelChange sky:1-6
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <epoxy/gl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <valgrind/callgrind.h>
#include <vector>

#include "bot/AutoplayDataDir.h"
#include "bot/AutoplayPlan.h"
#include "bot/AutoplayRun.h"
#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/Common_Water.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/SdlBackend.h"
#include "sdk/PlatUtils.h"
#include "support/ShippedGame.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Far more than the slowest chain needs; a stuck bot ends the run.
constexpr long long kMostFrames = 60LL * 60 * 60;

struct Frame {
    double wallMs = 0;
    double cpuMs = 0; // this thread's processor time: less moved by other loads
    bool playing = false; // a run was in progress when the frame began and when it ended
    bool runEnded = false;
    bool runStarted = false;
    std::string modeBefore, modeAfter; // the game's mode name, when the frame changed it
};

bool runInProgress() {
    const std::string& mode = GameTaye::GamePattern;
    if (mode == GameMode::Water) return Common_Water::Instance().isGame;
    if (mode == GameMode::Pixel) return Common_PixelBall::Instance().isGame;
    return Common::Instance().isGame;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Largest {
    double wallMs = 0;
    double cpuMs = 0;
    long long at = 0; // the frame of the largest wall time, counted from the first one taken
    long long taken = 0;
    void take(const Frame& f) {
        if (f.wallMs > wallMs) {
            wallMs = f.wallMs;
            at = taken;
        }
        cpuMs = std::max(cpuMs, f.cpuMs);
        ++taken;
    }
};

template <class Backend> int play(const AutoplayPlan& plan, bool drawn) {
    useShippedGame();
    engine::Log::setQuiet(true);
    AutoplayDataDir data;
    std::string error;
    if (!data.prepare("", error)) {
        std::fprintf(stderr, "LevelChange: %s\n", error.c_str());
        return 1;
    }
    PlatUtils::select(false, true);
    engine::Engine engine;
    engine.app().dataDir = data.path();
    Backend backend; // after the engine, so that it closes first
    if (!backend.open(engine, error)) {
        std::fprintf(stderr, "LevelChange: no backend: %s\n", error.c_str());
        return 1;
    }
    PlayerDataMgr::Instance();
    engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main"));
    std::optional<AutoplayRun> run;
    run.emplace(plan);

    std::vector<Frame> frames;
    long long changeFrame = -1; // counted from the win, 1 for the win's own frame
    const char* dumpAtText = std::getenv("LEVELCHANGE_DUMP_AT");
    const long long dumpAt = dumpAtText ? std::atoll(dumpAtText) : 0;
    const bool dumpEvery = dumpAtText && std::string_view(dumpAtText) == "every";
    bool switchedLastFrame = false;
    for (long long i = 0; i < kMostFrames && !run->done() && !engine.app().quitRequested; ++i) {
        Frame f;
        const bool before = runInProgress();
        const std::string modeBefore = GameTaye::GamePattern;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_TOGGLE_COLLECT;
        backend.pollEvents(engine);
        run->feed(engine.input());
        engine.runFrame(kFrame);
        backend.present();
        if (drawn) glFinish();
        CALLGRIND_TOGGLE_COLLECT;
        f.cpuMs = threadCpuMs() - cpuStart;
        f.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const bool after = runInProgress();
        f.playing = before && after;
        f.runEnded = before && !after;
        f.runStarted = !before && after;
        if (f.runEnded) changeFrame = 0;
        if (changeFrame >= 0) ++changeFrame;
        if (f.runStarted) changeFrame = -1;
        if (changeFrame == 1 || changeFrame == 2 || changeFrame == dumpAt || (dumpEvery && changeFrame > 0)) {
            const std::string part = "frame " + std::to_string(changeFrame) + " of a level change";
            CALLGRIND_DUMP_STATS_AT(part.c_str());
        }
        if (switchedLastFrame) CALLGRIND_DUMP_STATS_AT("frame after a mode switch");
        switchedLastFrame = GameTaye::GamePattern != modeBefore;
        if (switchedLastFrame) {
            f.modeBefore = modeBefore.empty() ? "none" : modeBefore;
            f.modeAfter = GameTaye::GamePattern;
            CALLGRIND_DUMP_STATS_AT("frame of a mode switch");
        }
        if (std::getenv("LEVELCHANGE_TRACE") && changeFrame > 0)
            std::fprintf(stderr, "TRACE %lld %.2f %.2f\n", changeFrame, f.cpuMs, f.wallMs);
        frames.push_back(f);
    }
    run->finish();
    const bool won = run->allWon();
    run.reset();
    PlatUtils::select(false, false);

    std::vector<double> playWall, playCpu;
    for (const Frame& f : frames)
        if (f.playing) {
            playWall.push_back(f.wallMs);
            playCpu.push_back(f.cpuMs);
        }
    const double playMs = median(playWall), playCpuMs = median(playCpu);
    Largest playLargest;
    for (const Frame& f : frames)
        if (f.playing) playLargest.take(f);
    std::printf("%s:%d-%d %s: %zu frames, %s\n", plan.mode.c_str(), plan.first, plan.last,
                drawn ? "window" : "headless", frames.size(), won ? "every level won" : "NOT every level won");
    std::printf("median play frame: %.2f ms (cpu %.2f ms); largest play frame %.2f ms (cpu %.2f ms)\n", playMs,
                playCpuMs, playLargest.wallMs, playLargest.cpuMs);

    Largest all, change;
    int level = plan.first;
    bool inChange = false;
    for (const Frame& f : frames) {
        if (!f.modeAfter.empty()) {
            std::printf("mode switch frame (%s -> %s): %.2f ms (cpu %.2f ms)", f.modeBefore.c_str(),
                        f.modeAfter.c_str(), f.wallMs, f.cpuMs);
            // The same scene drawn again: what the switch costs beyond drawing it.
            if (&f != &frames.back())
                std::printf("; the frame after it %.2f ms (cpu %.2f ms)", (&f)[1].wallMs, (&f)[1].cpuMs);
            std::printf("\n");
        }
        if (f.runEnded) {
            inChange = true;
            change = {};
        }
        if (inChange) change.take(f);
        if (inChange && (f.runStarted || &f == &frames.back())) {
            inChange = false;
            if (!f.runStarted) break; // the last level: nothing follows it
            std::printf("level %d -> %d: largest frame %.2f ms (cpu %.2f ms), frame %lld of %lld\n", level, level + 1,
                        change.wallMs, change.cpuMs, change.at + 1, change.taken);
            all.take(Frame{change.wallMs, change.cpuMs});
            ++level;
        }
        if (f.runEnded && level == plan.last) break;
    }
    if (level == plan.first) {
        std::printf("no level change in this plan\n");
        return won ? 0 : 1;
    }
    std::printf("largest level-change frame: %.2f ms (cpu %.2f ms) = %.2f x the median play frame (cpu %.2f x)\n",
                all.wallMs, all.cpuMs, playMs > 0 ? all.wallMs / playMs : 0, playCpuMs > 0 ? all.cpuMs / playCpuMs : 0);
    return won ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<AutoplayPlan> plan;
    bool window = false;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            window = true;
        else if (!(plan = AutoplayPlan::parse(argv[i], error))) {
            std::fprintf(stderr, "LevelChange: %s\n", error.c_str());
            return 2;
        }
    }
    if (!plan) {
        std::fprintf(stderr, "usage: LevelChange MODE:FIRST-LAST [--window]\n");
        return 2;
    }
    return window ? play<engine::SdlBackend>(*plan, true) : play<engine::HeadlessBackend>(*plan, false);
}
