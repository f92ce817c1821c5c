#pragma once

#include "engine/core/Component.h"

// A Pixel prop that breaks when it falls onto a dead panel.
class Prop_BoxOrBall_PixelBall : public engine::Component {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
};
