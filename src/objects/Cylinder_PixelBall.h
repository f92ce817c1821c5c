#pragma once

#include "engine/core/Component.h"

// A drum that turns about its own Z axis by speed degrees every physics step.
class Cylinder_PixelBall : public engine::Component {
public:
    float speed = 0;

    void fixedUpdate() override;
};
