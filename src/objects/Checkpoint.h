#pragma once

#include "core/PlayerDataMgr.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BallStartPose;

// A Sky or Pixel checkpoint: the first time the ball passes, it gives a life
// of its mode (at most 5) and moves the level controller's respawn point to
// itself; then it stays, inert.
class Checkpoint : public engine::Component {
public:
    engine::Ref<BallStartPose> _gameRootCtrl;
    engine::Ref<engine::GameObject> _ball; // the spinning display ball
    float speed = 300;                     // degrees per second
    bool isGet = false;

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

protected:
    explicit Checkpoint(int PlayerDataMgr::*lives) : lives_(lives) {}

private:
    int PlayerDataMgr::*lives_;
};
