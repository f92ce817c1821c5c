#pragma once

#include "engine/core/Component.h"

// Gives the ball its normal mass back (a lighter one in level 50).
class cutPlayerMass : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
