#pragma once

#include <string>

#include "core/event_handler.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "level/BallStartPose.h"

// Runs the Water mode on its game root: one level at a time over the root's
// sea, the ball in its three sizes, five lives a run, the staged deaths (the
// shark's lunge in the water, the ball breaking on an obstacle), the flight
// to the win view, and the shark following the ball about the sea.
class GameRootCtrl_Water : public BallStartPose {
public:
    engine::Transform* CameraRoot = nullptr;
    engine::Transform* _camera = nullptr;
    engine::Transform* _levelRoot = nullptr;
    engine::Transform* _playerRoot = nullptr;
    engine::Transform* _playerBall = nullptr;
    engine::Ref<engine::GameObject> _followBall; // the ball model under "Ball"
    engine::Ref<engine::GameObject> _curLevel;
    engine::Transform* _startObj = nullptr;
    engine::Transform* _endObj = nullptr;
    engine::Transform* _CameraPoint_Win = nullptr;
    engine::Ref<engine::GameObject> Effect_GameWin;
    engine::Ref<engine::GameObject> Effect_Spray;
    bool isUpdateSky = false;
    bool isUpdateBall = false;
    bool isCameraIdle = false;
    engine::Transform* _obstacle_Shark = nullptr;
    static constexpr engine::Vec3 cameraStartPos{0, 2, -2.5f};
    static constexpr engine::Vec3 cameraStartRot{0, 0, 0};
    static constexpr engine::Vec3 cameraSkyBoxPos{0, 8, -16};
    static constexpr engine::Vec3 cameraBallRot{0, 70, 0};

    // The 0-based level a pass count plays.
    static int levelIndex(int passCount);
    // Drops the ball onto the boat, so the win follows.
    static void SkipLevel();

    // A death is being staged: the life is not taken yet.
    bool staging() const { return staging_; }

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    void updateSkyBox(const std::string& event_name, const EventData& udata);
    void updateBall(const std::string& event_name, const EventData& udata);
    void gameUpdateBall(const std::string& event_name, const EventData& udata);
    void addLevelReset(const std::string& event_name, const EventData& udata);
    void ballDie(const std::string& event_name, const EventData& udata);
    void gameRestarte(const std::string& event_name, const EventData& udata);
    void gameWin(const std::string& event_name, const EventData& udata);

    void CreateParticle();
    void initLevel();
    void makeLevel();
    void updatePos();
    void resetBallPos(bool isGame);
    void resetCameraPos();
    void dieOutcome();
    void sink();
    void breakApart();
    void stopStaging();
    void startIdleShake();
    void skipToEnd();
    engine::Transform* ballHolder() const;
    // Makes a ball model the one shown, under "Ball", and links the ball
    // controller to "Ball".
    void showModel(engine::GameObject* model);

    bool created_ = false; // onEnable's one-time set-up has run
    bool staging_ = false;
};
