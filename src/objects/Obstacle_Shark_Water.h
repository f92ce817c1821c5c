#pragma once

#include <random>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

// The shark roaming the sea: it swims at a steady 3 units per second to a
// point drawn in a 60 by 60 square of its parent's space, at its own
// height, and picks the next point when it gets there.
class Obstacle_Shark_Water : public engine::Component {
public:
    enum class state { swim = 0, attack = 1, bite = 2, goback = 3 };

    engine::Vec3 endPos{0.0f}; // the current target, in the parent's space
    static constexpr float speed = 3;
    static constexpr float scope = 30; // half-width of the roaming square
    bool forward = false;
    float z = 0;

    void awake() override;
    void update() override;

private:
    void pickTarget();
    // A fixed seed: the same level roams the same way on every run.
    std::mt19937 random_{20260101u};
};
