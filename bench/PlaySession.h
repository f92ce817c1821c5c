#pragma once

// The real game in play, set up as the program sets it up: the shipped first
// scene, launcher, HUD and SDK (development mode, so nothing is reported),
// a fresh record in a temporary folder, and the autoplay bot starting the
// planned run from the menu and rolling the ball through the input feed, as
// `rollway --autoplay` does. Shared by the benchmarks that measure a frame
// of play.
#include <optional>
#include <string>

#include "bot/AutoplayDataDir.h"
#include "bot/AutoplayPlan.h"
#include "bot/AutoplayRun.h"
#include "core/Common.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/PlatUtils.h"
#include "support/ShippedGame.h"

template <class Backend> class PlaySession {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Starts the game and plays until the bot has started PLAN ("sky:25")
    // and the run's first three seconds are over; error() says why not.
    explicit PlaySession(const std::string& plan) {
        if (!data_.prepare("", error_)) return;
        engine_.app().dataDir = data_.path();
        if (!backend_.open(engine_, error_)) {
            error_ = "no backend: " + error_;
            return;
        }
        engine_.subsystem<engine::Audio>().setDevice(backend_.openAudioDevice(engine_));
        PlayerDataMgr::Instance();
        engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main"));
        auto parsed = AutoplayPlan::parse(plan, error_);
        if (!parsed) return;
        run_.emplace(*parsed);
        for (int i = 0; i < kMostStartFrames && !playing(); ++i) frame();
        if (!playing()) {
            error_ = "the bot did not start the run " + plan;
            return;
        }
        for (int i = 0; i < kWarmFrames; ++i) frame();
    }
    ~PlaySession() {
        run_.reset();
        PlatUtils::select(false, false);
    }
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Empty once the run is in play.
    const std::string& error() const { return error_; }
    bool playing() const { return Common::Instance().isGame; }
    engine::Engine& engine() { return engine_; }

    // One frame as the game loop runs it: events, the bot's input, the
    // frame itself and the present.
    void frame() {
        backend_.pollEvents(engine_);
        run_->feed(engine_.input());
        engine_.runFrame(kFrame);
        backend_.present();
    }

private:
    // Frames from the start-up to the run: loading, the menu, the bot's swipe.
    static constexpr int kMostStartFrames = 60 * 30;
    // Frames of play before the measured ones: past the run's first three
    // seconds, in which the next level's copy is built a slice a frame.
    static constexpr int kWarmFrames = 3 * 60;

    // Before the engine exists: the registered types, the asset roots, and
    // the SDK in development mode.
    struct GameSetUp {
        GameSetUp() {
            useShippedGame();
            engine::Log::setQuiet(true);
            PlatUtils::select(false, true);
            Common::Instance().isGame = false;
        }
    };

    GameSetUp setUp_;
    std::string error_;
    AutoplayDataDir data_;
    engine::Engine engine_;
    // After the engine, so that it closes first, as in the game.
    Backend backend_;
    std::optional<AutoplayRun> run_;
};
