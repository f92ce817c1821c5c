#pragma once

#include "engine/core/Component.h"

// A bumper ring: a ball that hits it is thrown away from its centre,
// horizontally, by `speed` (a change of velocity whatever the ball weighs).
class Obstacle_Torus_Water : public engine::Component {
public:
    float speed = 0;

    void onCollisionEnter(const engine::Collision& collision) override;
};
