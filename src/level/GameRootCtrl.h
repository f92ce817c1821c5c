#pragma once

#include <string>

#include "core/event_handler.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "level/GameRootRig.h"

// Runs the Sky mode on its game root: keeps three levels of the endless
// chain (previous, current, next), makes the ball and its controller, rests
// the camera, and turns starts, deaths, wins and restarts into what happens
// around the ball.
class GameRootCtrl : public GameRootRig {
public:
    engine::Ref<engine::GameObject> _lastLevel;
    engine::Ref<engine::GameObject> _nextLevel;
    static constexpr engine::Vec3 cameraStartPos{0, 2, -3.5f};

    // Drops the ball over the next level's gate, so the win follows.
    static void SkipLevel();

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    void updateSkyBox(const std::string& event_name, const EventData& udata);
    void updateBall(const std::string& event_name, const EventData& udata);
    void addLevelReset(const std::string& event_name, const EventData& udata);
    void ballDie(const std::string& event_name, const EventData& udata);
    void gameRestarte(const std::string& event_name, const EventData& udata);
    void gameWin(const std::string& event_name, const EventData& udata);

    void createLevel();
    void createBall();
    void CreateParticle();
    void updatePos();
    void holdBall(bool held);
    engine::Vec3 restingCameraPos() const override { return cameraStartPos; }

    bool created_ = false; // onEnable's one-time set-up has run
};
