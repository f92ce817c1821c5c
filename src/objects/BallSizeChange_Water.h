#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

// What the Water ball controller offers the ball-change pickups: its
// size-change sequence. BallController_Water implements it.
class BallSizeChange_Water : public engine::Component {
public:
    // type: a BallTypeName_Water name; pos: the pickup's world position.
    virtual void gameUpdateBall(const std::string& type, engine::Vec3 pos) = 0;
};
