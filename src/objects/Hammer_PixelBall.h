#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}

// A Pixel hammer moved through its body: it spins about its Z axis, or
// swings until its rotation's z reaches +-agule, each swing starting at twice
// Speed and easing to Speed over a second.
class Hammer_PixelBall : public engine::Component {
public:
    bool isCircle = false;
    float Speed = 50; // degrees per second
    float addSpeed = 2;
    static constexpr float agule = 0.4f;
    bool left = true;
    engine::Rigidbody* _rigidbody = nullptr;
    engine::Quat deltaRotation{1, 0, 0, 0};

    void start() override;
    void fixedUpdate() override;
};
