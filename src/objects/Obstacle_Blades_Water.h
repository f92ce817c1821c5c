#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

// Blades on a rail: they shuttle in local space between where they start
// and EndPosition without stopping, and spin about the world up axis, one
// full turn each way in turn (200 degrees per second).
class Obstacle_Blades_Water : public engine::Component {
public:
    float speed = 0;    // units per second
    float stopTime = 0; // kept for the templates; the blades never stop
    engine::Vec3 EndPosition{0.0f};
    engine::Vec3 StartPosition{0.0f};
    bool OnTheMove = false; // heading back to the start
    float timer = 0;        // spin angle, degrees
    bool left = true;

    void start() override;
    void update() override;
};
