#pragma once

#include <string>

#include "core/event_handler.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "level/BallStartPose.h"

// Runs the Sky mode on its game root: keeps three levels of the endless
// chain (previous, current, next), makes the ball and its controller, rests
// the camera, and turns starts, deaths, wins and restarts into what happens
// around the ball.
class GameRootCtrl : public BallStartPose {
public:
    engine::Transform* CameraRoot = nullptr;
    engine::Transform* _camera = nullptr;
    engine::Transform* _levelRoot = nullptr;
    engine::Transform* _playerRoot = nullptr;
    engine::Transform* _playerBall = nullptr;
    engine::Ref<engine::GameObject> _followBall;
    engine::Transform* _deadCollider = nullptr;
    engine::Ref<engine::GameObject> _lastLevel;
    engine::Ref<engine::GameObject> _curLevel;
    engine::Ref<engine::GameObject> _nextLevel;
    engine::Transform* _startObj = nullptr;
    engine::Transform* _endObj = nullptr;
    engine::Transform* _Camerapoint = nullptr;
    engine::Ref<engine::GameObject> Particle_Win;
    bool isUpdateSky = false;
    bool isUpdateBall = false;
    bool isCameraIdle = false;
    static constexpr engine::Vec3 cameraStartPos{0, 2, -3.5f};
    static constexpr engine::Vec3 cameraStartRot{0, 0, 0};
    static constexpr engine::Vec3 cameraSkyBoxPos{0, 8, -16};
    static constexpr engine::Vec3 cameraBallRot{0, 70, 0};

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
    void resetBallPos();
    void resetCameraPos();
    void holdBall(bool held);
    void startIdleShake();
    void skipToEnd();

    bool created_ = false; // onEnable's one-time set-up has run
};
