#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/Common_Water.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameTypes.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzAndroidHost.h"
#include "sdk/support/LogCapture.h"
#include "sdk/support/RecordingHost.h"
#include "support/TempDir.h"
#include "ui/MainUIPanel.h"

// Hears the events the menu and the panels raise, noting for each whether a
// main menu and a HUD existed at that moment.
struct EventLog {
    struct Heard {
        std::string name;
        bool menuOpen;
        bool hudOpen;
    };
    std::vector<Heard> heard;

    void hear(const std::string& name, const EventData&);
    int count(const std::string& name) const {
        int n = 0;
        for (const Heard& h : heard) n += h.name == name;
        return n;
    }
};

// Runs a callback when its object is destroyed, to see what else still
// exists at that moment.
class DestroyWitness : public engine::Component {
public:
    std::function<void()> onDestroyed;
    void onDestroy() override {
        if (onDestroyed) onDestroyed();
    }
};

// The game as a player starts it: the real first scene, catalogs, panels and
// Sky levels on the headless engine, with a fresh player record. The SDK runs
// its Android branch against a recording host, the one part that cannot run
// here, so that its own log shows every ad request with its location.
class MenuTest : public testing::Test {
public:
    using Json = nlohmann::ordered_json;

    void SetUp() override;
    void TearDown() override;

    // The SDK configuration the host hands over; tests may add switches.
    virtual Json sdkConfig() const { return {{"show_log_to_console", true}}; }

    // One 60 fps frame; feed sets this frame's input.
    void frame(const std::function<void(engine::Input&)>& feed = {});
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Press and release the left button over the centre of the named active
    // element, as a desktop player clicks, then one more frame.
    void click(const std::string& name);
    // The centre of the named active element on the screen, in pixels.
    engine::Vec2 centreOf(const std::string& name);
    // A point of the play area, the middle of the screen.
    engine::Vec2 playArea() const { return {270, 480}; }

    // A desktop player's press and release on the level: starts play from
    // the menu.
    void pressOnPlayArea();
    // Touch input, for the phone branch.
    void touch(engine::Vec2 at, engine::TouchPhase phase, engine::Vec2 delta = engine::Vec2(0.0f));

    // The open main menu, HUD and pause panel, if any.
    MainUIPanel* menu() const;
    engine::GameObject* hud() const;
    engine::GameObject* pausePanel() const;
    // The name of the current game root, or "" when there is none.
    std::string rootName() const;

    // Times the clip was started on any channel.
    int timesPlayed(const std::string& clip);
    // SDK log lines of ad requests, such as "展示Banner广告 #location=1".
    int adRequests(const std::string& what) const { return sdkLog.count("[QzCommon]:" + what); }

    PlayerDataMgr& record() { return PlayerDataMgr::Instance(); }
    engine::Engine& engine() { return *engine_; }

    TempDir dir;
    LogCapture sdkLog;
    EventLog events;
    std::shared_ptr<RecordingHost> host;

private:
    std::unique_ptr<engine::Engine> engine_;
};
