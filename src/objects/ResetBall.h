#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameRootCtrl;

// A Sky checkpoint: gives a life and moves the respawn point to itself.
class ResetBall : public engine::Component {
public:
    engine::Ref<GameRootCtrl> _gameRootCtrl;
    engine::Ref<engine::GameObject> _ball; // the spinning display ball
    float speed = 300;                     // degrees per second
    bool isGet = false;

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
};
