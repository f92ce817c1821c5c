#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/EventMgr.h"
#include "core/GameTaye.h"
#include "core/GameTypes.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SettingsStorePath.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzAndroidHost.h"
#include "sdk/QzUtils.h"
#include "sdk/support/RecordingHost.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

// The game's real catalogs and panel templates in a running engine: a
// "Canvas" holding "UIPanel", a fresh player record, and the SDK started as
// on Android against a recording host, so that each rewarded video waits
// until the test answers it.
class RewardPanelTest : public testing::Test {
protected:
    RewardPanelTest() {
        useShippedGame();
        engine.app().dataDir = dir.path().string();
        PlatUtils::select(true, false);
        host = std::make_shared<RecordingHost>();
        host->localConfig = "{}";
        QzAndroidHost::install(host);
        engine.scene().createGameObject("QzCommon")->addComponent<QzUtils>();

        canvas = engine.scene().createGameObject("Canvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>();
        uiPanel = engine.scene().createGameObject("UIPanel", &canvas->transform());
        uiPanel->addComponent<engine::RectTransform>()->stretchToParent();
        LoadMgr::Instance();
        EventMgr::Instance();
        GameTaye::GamePattern = "Game_Sky";
    }
    ~RewardPanelTest() override {
        QzAndroidHost::install(nullptr);
        PlatUtils::select(false, false);
    }

    void frame() { engine.runFrame(1.0f / 60.0f); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    PlayerDataMgr& record() { return PlayerDataMgr::Instance(); }
    // What the settings store holds now, read back from its file.
    int stored(const char* key) {
        engine::SettingsStore store(settingsStorePath(dir.path().string(), nullptr, nullptr));
        return store.getInt(key, -1);
    }

    // The host's answer to the rewarded video it was asked for.
    void answerVideo(bool success) {
        QzUtils::rewardVideoAdCallBack(success ? R"({"code":1,"msg":""})" : R"({"code":0,"msg":"no fill"})");
    }
    int videosAsked() const { return static_cast<int>(host->callsOf("showVideo").size()); }

    static void press(engine::Transform* element) {
        ASSERT_NE(element, nullptr);
        auto* button = element->gameObject().getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << element->gameObject().name() << " is no button";
        button->onClick.invoke();
    }
    static std::string textOf(engine::Transform* element) {
        auto* text = element ? element->gameObject().getComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text>";
    }

    // How often a clip has been started, over every channel.
    int plays(const std::string& clip) {
        auto& device = dynamic_cast<engine::RecordingAudioDevice&>(engine.subsystem<engine::Audio>().device());
        int count = 0;
        for (const auto& channel : device.channels())
            count += static_cast<int>(std::count_if(channel.events.begin(), channel.events.end(), [&](const auto& e) {
                return e.kind == engine::AudioEvent::Kind::Play && e.clip == clip;
            }));
        return count;
    }

    // Open instances of a panel template among parent's children.
    static int countOpen(const engine::GameObject* parent, const std::string& name) {
        int count = 0;
        for (const engine::Transform* child : parent->transform().children())
            count += child->gameObject().name() == name + "(Clone)" && !child->gameObject().isDestroying();
        return count;
    }

    TempDir dir;
    engine::Engine engine;
    std::shared_ptr<RecordingHost> host;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* uiPanel = nullptr;
};
