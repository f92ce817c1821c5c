/*
 * Sets up a running engine for the Water tests and gives them short ways to build a level, start a
 * run, pass time and look inside. The order is makeRoot, then startRun or a frame, then the
 * accessors, which follow the ctrl and root that makeRoot stored. Lives and pass count sit in the
 * PlayerDataMgr singleton, so tests and controller see the same record.
 */
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/Common_Water.h"
#include "core/EventMgr.h"
#include "core/EventName_Water.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/PlayedClips.h"
#include "level/GameRootCtrl_Water.h"
#include "objects/BallController_Water.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

// The shipped game's Water root over its generated levels, in a running
// engine with a "Canvas" holding "UIPanel" and a fresh player record.
class WaterTest : public testing::Test {
protected:
    // dataDir is pointed at this test's own directory before the managers are first requested
    // here.
    WaterTest() {
        useShippedGame();
        engine.app().dataDir = dir.path().string();
        canvas = engine.scene().createGameObject("Canvas");
        uiPanel = engine.scene().createGameObject("UIPanel", &canvas->transform());
        LoadMgr::Instance();
        EventMgr::Instance();
        engine.subsystem<engine::PhysicsWorld>();
        GameTaye::GamePattern = GameMode::Water;
    }

    GameRootCtrl_Water* makeRoot(int passCount = 1) {
        // Written before the controller is added, so the count is in place when it picks its
        // level.
        record().Gamepass_water = passCount;
        root = engine::instantiate(LoadMgr::Instance().game_Template->WaterGameScene);
        ctrl = root->addComponent<GameRootCtrl_Water>();
        return ctrl;
    }
    // A run as the menu starts it: the level set up, the HUD's isGame.
    void startRun() {
        // Gives the new controller one frame before the reset event is raised.
        frame();
        EventMgr::Instance().Emit(EventName_Water::addLevelReset);
        Common_Water::Instance().isGame = true;
    }

    void frame(const std::function<void(engine::Input&)>& feed = {}) {
        engine.input().beginFrame();
        // Runs after beginFrame and before runFrame, so what it sets belongs to the frame about to
        // run.
        if (feed) feed(engine.input());
        engine.runFrame(1.0f / 60.0f);
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest frame: 0.55 s gives 33. Plain truncation could drop a
        // frame when the product lands just under a whole number.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) frame();
    }

    PlayerDataMgr& record() { return PlayerDataMgr::Instance(); }
    // Needs makeRoot first, as ctrl is null until then; body(), radius() and ballController()
    // build on it.
    engine::Transform* ball() const { return ctrl->_playerBall; }
    engine::Rigidbody* body() const { return ball()->gameObject().getComponent<engine::Rigidbody>(); }
    float radius() const { return ball()->gameObject().getComponent<engine::SphereCollider>()->radius(); }
    BallController_Water* ballController() const {
        return ball()->gameObject().getComponent<BallController_Water>();
    }
    engine::Transform* holder() const { return root->transform().find("PlayerRoot/Ball"); }
    bool losePanelOpen() const { return uiPanel->transform().find("GameLoseUIPanel(Clone)") != nullptr; }
    std::vector<std::string> played() { return playedClips(engine); }

    TempDir dir;
    // Declared after dir, so it is destroyed first, while dir still exists.
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* uiPanel = nullptr;
    engine::GameObject* root = nullptr;
    GameRootCtrl_Water* ctrl = nullptr;
};
