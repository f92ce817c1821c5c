#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}

// A bola swinging about its local Z through its body until its rotation's z
// reaches +-angle. Its first swings are faster: the boost starts at
// addSpeed and eases to none at half a unit per second, for good.
class Obstacle_Bola_Water : public engine::Component {
public:
    float angle = 0.5f; // quaternion z at the ends
    float Speed = 50;   // degrees per second
    float addSpeed = 2; // starting boost
    bool left = true;
    float addSpeedGame = 1; // the boost now
    engine::Rigidbody* _rigidbody = nullptr;
    engine::Quat deltaRotation{1, 0, 0, 0};

    void start() override;
    void fixedUpdate() override;
};
