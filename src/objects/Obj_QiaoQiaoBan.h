#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// A seesaw whose first child tilts about its own X axis between
// startRotaNum - MaxRota and startRotaNum + MaxRota (read back in 0..360,
// so the range must lie inside it).
class Obj_QiaoQiaoBan : public engine::Component {
public:
    float Speed = 2;    // degrees per second
    float MaxRota = 10; // degrees
    float startRotaNum = 0;
    bool left = true;
    engine::Transform* body = nullptr;
    engine::Vec3 curRota{0.0f};

    void start() override;
    void update() override;
};
