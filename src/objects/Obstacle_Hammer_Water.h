#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}

// A Water hammer moved through its body: it spins about its local Z at
// Speed, or swings until its rotation's z reaches +-0.5 (about 60 degrees),
// each swing starting at twice Speed and easing to Speed over a second.
class Obstacle_Hammer_Water : public engine::Component {
public:
    bool isCircle = false;
    float Speed = 100; // degrees per second
    float addSpeed = 2;
    bool left = true;
    engine::Rigidbody* _rigidbody = nullptr;
    engine::Quat deltaRotation{1, 0, 0, 0};
    static constexpr float reverseAt = 0.5f; // quaternion z at the ends

    void start() override;
    void fixedUpdate() override;
};
