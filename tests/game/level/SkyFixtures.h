#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/Common.h"
#include "core/CoreRegistration.h"
#include "core/EventMgr.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/PlayedClips.h"
#include "support/TempDir.h"
#include "level/LevelRegistration.h"
#include "objects/ObjectRegistration.h"

// A game root, its catalogs and four tiny chained levels (1, 2, 3 and 50).
inline const std::string kSkyFixtures = std::string(ROLLWAY_TEST_DATA) + "/game/sky";

inline void registerSkyTypes() {
    static const bool registered = [] {
        auto& registry = engine::ComponentRegistry::instance();
        engine::registerEngineComponents(registry);
        registerCoreTypes(registry);
        // The fixtures' bodies and colliders, for as long as the engine does
        // not name them for templates itself.
        if (!registry.findComponent("Rigidbody")) {
            registry.add<engine::Rigidbody>("Rigidbody")
                .field("mass", &engine::Rigidbody::setMass)
                .field("isKinematic", &engine::Rigidbody::setIsKinematic)
                .field("useGravity", &engine::Rigidbody::setUseGravity);
            registry.add<engine::BoxCollider>("BoxCollider")
                .field("isTrigger", &engine::Collider::setIsTrigger)
                .field("center", &engine::Collider::setCenter)
                .field("size", &engine::BoxCollider::setSize);
            registry.add<engine::SphereCollider>("SphereCollider")
                .field("isTrigger", &engine::Collider::setIsTrigger)
                .field("radius", &engine::SphereCollider::setRadius);
        }
        registerLevelComponents(registry);
        registerObjectComponents(registry);
        return true;
    }();
    (void)registered;
    engine::Resources::setRoots({kSkyFixtures});
}

// A running engine with the Sky catalogs loaded, a "Canvas" holding
// "UIPanel", a fresh player record and the play state of a new run.
class SkyTest : public testing::Test {
protected:
    SkyTest() {
        registerSkyTypes();
        engine.app().dataDir = dir.path().string();
        Common::Instance().isGame = false;
        Common::Instance().isIdle = false;
        canvas = engine.scene().createGameObject("Canvas");
        uiPanel = engine.scene().createGameObject("UIPanel", &canvas->transform());
        LoadMgr::Instance();
        EventMgr::Instance();
        engine.subsystem<engine::PhysicsWorld>();
    }

    // One 60 fps frame; feed sets this frame's input.
    void frame(const std::function<void(engine::Input&)>& feed = {}) {
        engine.input().beginFrame();
        if (feed) feed(engine.input());
        engine.runFrame(1.0f / 60.0f);
    }
    void frames(int count, const std::function<void(engine::Input&)>& feed = {}) {
        for (int i = 0; i < count; ++i) frame(feed);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    PlayerDataMgr& record() { return PlayerDataMgr::Instance(); }

    // Clip names played so far, in order, over every channel.
    std::vector<std::string> played() { return playedClips(engine); }
    int countOf(const std::string& clip) {
        auto all = played();
        return static_cast<int>(std::count(all.begin(), all.end(), clip));
    }
    int noticeCount() const { return uiPanel->transform().childCount(); }

    TempDir dir;
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* uiPanel = nullptr;
};
