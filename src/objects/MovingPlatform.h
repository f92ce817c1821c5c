#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

// A Sky platform shuttling in local space between where it starts and
// EndPosition, waiting stopTime at each end (and before its first move).
class MovingPlatform : public engine::Component {
public:
    float speed = 0;    // units per second
    float stopTime = 0; // seconds
    engine::Vec3 EndPosition{0.0f};
    engine::Vec3 StartPosition{0.0f};
    float _StopTime = 0;
    bool OnTheMove = false; // heading back to the start

    void start() override;
    void update() override;
};
