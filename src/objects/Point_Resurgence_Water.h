#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BallStartPose;

// A Water respawn point: the first time the ball passes, the Water level
// controller's respawn point moves here. Nothing is shown or played.
class Point_Resurgence_Water : public engine::Component {
public:
    bool _isEat = false;
    engine::Ref<BallStartPose> _gameRootCtrl; // set by the Water level controller

    void onTriggerEnter(engine::Collider& other) override;
};
