#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// A Sky hammer: its first child spins, or swings about its own Y between
// startRotaNum - MaxRota and startRotaNum + MaxRota, turning 3 degrees short
// of each end so it never stands still.
class Hammer : public engine::Component {
public:
    bool isCircle = false;
    float Speed = 2;
    float MaxRota = 45;
    static constexpr float startRotaNum = 180;
    bool left = true;
    engine::Transform* body = nullptr;
    engine::Vec3 curRota{0.0f};

    void start() override;
    void update() override;
};
