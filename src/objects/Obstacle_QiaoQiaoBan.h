#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}

// A seesaw moved through its body: it tilts about its X axis until its
// rotation's x reaches +-angle, and rests Latency seconds at each end and
// before it first moves.
class Obstacle_QiaoQiaoBan : public engine::Component {
public:
    float angle = 0.2f; // quaternion x at the ends
    float Speed = 20;   // degrees per second
    float Latency = 1;  // seconds
    bool left = true;
    float latencyTime = 0;
    engine::Rigidbody* _rigidbody = nullptr;
    engine::Quat deltaRotation{1, 0, 0, 0};

    void start() override;
    void fixedUpdate() override;
};
