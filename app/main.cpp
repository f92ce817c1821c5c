#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <malloc.h>

#include "DataDir.h"
#include "bot/AutoplayDataDir.h"
#include "bot/AutoplayPlan.h"
#include "bot/AutoplayReport.h"
#include "bot/AutoplayRun.h"
#include "bot/RecordedRun.h"
#include "core/GameTypes.h"
#include "core/PlayerDataMgr.h"
#include "core/SettingsStorePath.h"
#include "engine/app/CommandLine.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/GlDriverPreload.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/ReplayBackend.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/GlProgramCache.h"
#include "engine/storage/InstanceLock.h"
#include "engine/ui/Font.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzClock.h"
#include "ui/SaveProblemNotice.h"
#include "ui/show_fps.h"

int main(int argc, char** argv) {
    // Blocks of 128 KiB and more (decoded pictures, the driver's copies of
    // them, a level's file read whole) get pages of their own, returned when
    // freed. By default glibc raises that threshold to the largest block
    // freed so far, after which such blocks come from the heap and the
    // threads' arenas, whose freed pages mostly stay resident. The heap's
    // top is given back past 4 MiB free, as glibc's own rule had it after the
    // first large block: kept at 128 KiB, the frames' own allocations made
    // it shrink and grow again about 18 times a frame.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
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
    if (options->version) {
        std::printf("rollway %s\n", ROLLWAY_VERSION);
        return 0;
    }
    // Loading a window's GL driver is the longest part of its start: it is
    // done on a worker while this thread reads the game's data and sets up
    // SDL's video, and the window waits for it.
    std::optional<engine::GlDriverPreload> driverPreload;
    if (std::string noDisplay; !options->headless && options->replay.empty() &&
                               engine::SdlBackend::displayAvailable(noDisplay))
        driverPreload.emplace();
    const auto gameData = DataDir::find(error);
    if (!gameData) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 1;
    }
    if (options->headless && !options->screenshot.empty()) {
        std::fprintf(stderr, "rollway: --screenshot needs the window; it cannot be used with --headless\n");
        return 2;
    }

    // A replay starts the recorded run again: its bot's plan, its record and
    // its clock come from the file.
    std::optional<engine::InputRecording> replay;
    std::optional<RecordedRun> recorded;
    if (!options->replay.empty()) {
        if (!(replay = engine::InputRecording::read(options->replay, ROLLWAY_VERSION, error))) {
            std::fprintf(stderr, "rollway: %s\n", error.c_str());
            return 2;
        }
        if (!(recorded = RecordedRun::fromJson(replay->run, error))) {
            std::fprintf(stderr, "rollway: %s: line 1: %s\n", options->replay.c_str(), error.c_str());
            return 2;
        }
        options->dev = recorded->dev;
        if (recorded->autoplay) {
            options->autoplay = recorded->plan;
            options->skill = recorded->skill;
            options->seeds = recorded->seeds;
        }
    }

    std::optional<AutoplayPlan> autoplay;
    if (!options->autoplay.empty() && !(autoplay = AutoplayPlan::parse(options->autoplay, error))) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 2;
    }
    if (!options->report.empty() && !autoplay) {
        std::fprintf(stderr, replay ? "rollway: --report needs the replay of an --autoplay run\n"
                                    : "rollway: --report needs --autoplay\n");
        return 2;
    }
    if ((!options->skill.empty() || !options->seeds.empty()) && !autoplay) {
        std::fprintf(stderr, "rollway: --skill and --seeds need --autoplay\n");
        return 2;
    }
    if (autoplay && !autoplay->setPlayer(options->skill, options->seeds, error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 2;
    }
    AutoplayDataDir botData;
    if ((autoplay || replay) && !botData.prepare(options->dataDir, error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 2;
    }

    // The game's debug lines are for developers; warnings and errors always show.
    engine::Log::setQuiet(!options->dev);
    // The loading screen's font (6 MB of font files) is read on a worker
    // meanwhile; its first text waits for it if need be.
    std::jthread fontRead([] { engine::Font::defaultBoldFont(); });
    engine::Resources::setRoots(DataDir::roots(*gameData));
    registerGameTypes(engine::ComponentRegistry::instance());
    // The bot's plays are no player's: they are not reported to the analytics server.
    // Nor are recorded runs: a replay has no server to answer it as it did.
    const bool taped = replay || !options->record.empty();
    PlatUtils::select(false, options->dev || autoplay || taped);
    // A recorded run's SDK clock is the game's own from its start on.
    RecordedRun taping;
    if (taped) {
        taping.clockMs = recorded ? recorded->clockMs : QzClock::nowMilliseconds();
        QzClock::set(taping.clockMs);
    }

    engine::Engine engine;
    engine.app().developmentMode = options->dev;
    if (autoplay || replay)
        engine.app().dataDir = botData.path();
    else if (!options->dataDir.empty())
        engine.app().dataDir = options->dataDir;

    // Declared after the engine so that it closes first, taking its GL
    // device back while the context exists.
    std::unique_ptr<engine::Backend> backend;
    if (replay)
        backend = std::make_unique<engine::ReplayBackend>(std::move(replay->frames));
    else if (options->headless)
        backend = std::make_unique<engine::HeadlessBackend>();
    else
        backend = std::make_unique<engine::SdlBackend>(
            engine::WindowOptions{.programCache = engine::GlProgramCache::defaultFolder(),
                                  .driverPreload = driverPreload ? &*driverPreload : nullptr});
    if (!backend->open(engine, error)) {
        std::fprintf(stderr,
                     "rollway: cannot open a window: %s; the headless demo, in which the bot "
                     "plays the first Sky levels, runs anywhere: rollway --headless --autoplay sky:1-3\n",
                     error.c_str());
        return 1;
    }
    // Headless, the sound is recorded from the start. A window's sound device
    // opens once the first frame is shown (below): finding one can take longer
    // than all else before that frame, and what plays meanwhile moves over.
    if (options->headless) engine.subsystem<engine::Audio>().setDevice(backend->openAudioDevice(engine));

    // One game per save: a second copy would fight the first over every save.
    const auto saveFile = settingsStorePath(engine.app().dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    auto oneCopy = engine::InstanceLock::acquire(saveFile.parent_path() / "rollway.lock", error);
    if (!oneCopy) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        if (!options->headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Rollway", ("Rollway cannot start: " + error + ".").c_str(),
                                     nullptr);
        return 1;
    }

    if (recorded && !recorded->writeRecord(saveFile, error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 1;
    }
    // The save opens before the first scene: the SDK starting in it keeps
    // its player identity there.
    PlayerDataMgr::Instance();
    // The game starts from its first scene; its launcher takes it from there.
    if (!engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main"))) {
        std::fprintf(stderr, "rollway: the first scene (Scenes/Main) is missing from the assets\n");
        return 1;
    }
    // A save that cannot be written still shows the player's progress; the
    // player is told it will not be kept.
    if (const std::string why = PlayerDataMgr::Instance().saveProblem(); !why.empty())
        if (engine::GameObject* canvas = engine.scene().find("Canvas"))
            canvas->addComponent<SaveProblemNotice>()->why = why;
    // Developers see the frame rate over the game.
    if (options->dev)
        if (engine::GameObject* canvas = engine.scene().find("Canvas")) canvas->addComponent<show_fps>();

    std::optional<AutoplayRun> bot;
    engine::GameLoop loop(engine, *backend);
    if (autoplay) bot.emplace(*autoplay);
    // Replaying, the bot plays along with a hand of its own, so it counts
    // what it counted; the game is fed the recorded input.
    engine::Input botHand;
    loop.setInputFeed([&](engine::Engine& running) {
        if (bot && replay) {
            botHand.beginFrame();
            botHand.setPointerAxisScale(running.input().pointerAxisScale());
            bot->feed(botHand);
        } else if (bot) {
            bot->feed(running.input());
        }
        if (taped) QzClock::set(taping.clockAt(running.time().unscaledTime));
    });
    engine::InputRecorder recorder;
    if (!options->record.empty()) {
        taping.record = PlayerDataMgr::Instance().storeEntries();
        taping.dev = options->dev;
        taping.autoplay = autoplay.has_value();
        taping.plan = options->autoplay;
        taping.skill = options->skill;
        taping.seeds = options->seeds;
        if (!recorder.open(options->record, ROLLWAY_VERSION, taping.toJson(), error)) {
            std::fprintf(stderr, "rollway: %s\n", error.c_str());
            return 1;
        }
        loop.setFrameTap([&recorder](engine::Engine& running, float frameSeconds) {
            recorder.write(engine::InputFrame::capture(running, frameSeconds));
        });
    }
    const char* stamp = std::getenv("ROLLWAY_PRINT_FIRST_FRAME");
    loop.setFirstFrameShown([&, printStamp = stamp && *stamp] {
        // For the start-up benchmark: when the first frame is on screen, as a wall-clock time.
        if (printStamp) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(stderr, "rollway: first frame shown at %.6f\n",
                         std::chrono::duration<double>(now).count());
        }
        if (!options->headless) engine.subsystem<engine::Audio>().setDevice(backend->openAudioDevice(engine));
    });
    loop.setFrameLimit(options->frames);
    loop.setScreenshot(options->screenshot);
    if (!loop.run(error) || !recorder.close(error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 1;
    }
    // What the run left, to hold against its replay's.
    if (taped) {
        engine::Json atEnd = engine::Json::object();
        for (const auto& [key, value] : PlayerDataMgr::Instance().storeEntries()) atEnd[key] = value;
        std::printf("rollway: the record at the end: %s\n", atEnd.dump().c_str());
    }
    if (!bot) return 0;
    bot->finish();
    if (options->frames >= 0 && loop.framesRun() >= options->frames && !bot->done())
        std::fprintf(stderr, "rollway: the frame limit (--frames %lld) ended the autoplay run before its plan was played\n",
                     static_cast<long long>(options->frames));
    const int failedSaves = PlayerDataMgr::Instance().failedSaves();
    if (failedSaves > 0) std::fprintf(stderr, "rollway: %d save(s) of the run failed; see the lines above\n", failedSaves);
    if (!options->report.empty() &&
        !AutoplayReport::write(options->report, AutoplayReport::make(bot->results(), PlayerDataMgr::Instance()),
                               error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 1;
    }
    // The novice's plan has run once it is done; its results are the report's.
    if (failedSaves > 0) return 1;
    if (autoplay->skill == AutoplayPlan::Skill::Novice) return bot->done() && !bot->stuck() ? 0 : 1;
    return bot->allWon() ? 0 : 1;
}
