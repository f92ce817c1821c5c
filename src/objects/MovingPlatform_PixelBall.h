#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}

// A Pixel platform shuttling in world space through its body's position
// moves, one per physics step; its pauses count down per frame.
class MovingPlatform_PixelBall : public engine::Component {
public:
    float speed = 0;    // units per second
    float stopTime = 0; // seconds
    engine::Vec3 EndPosition{0.0f};
    engine::Rigidbody* _rigidbody = nullptr;
    engine::Vec3 StartPosition{0.0f};
    float _StopTime = 0;
    bool OnTheMove = false; // heading back to the start

    void start() override;
    void update() override;
    void fixedUpdate() override;
};
