#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class BallSizeChange_Water;

// A Water ball-change pickup: shows the ball it turns the player into
// (0 the selected skin at normal size, 1 small, 2 big) and, when the ball
// takes it, starts the ball's size change.
class Obj_UpdateBall_Water : public engine::Component {
public:
    int ballType = 0;
    float speed = 0; // display spin, degrees per second
    bool _isEat = false;
    engine::Ref<engine::GameObject> _ball; // the display ball
    engine::Ref<BallSizeChange_Water> _ballController;
    engine::Transform* _effect = nullptr; // child "Effect_ResetBall"

    // Makes the display ball; the Water level controller calls it when a
    // level is set up.
    void updateBall();

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
};
