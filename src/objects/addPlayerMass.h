#pragma once

#include "engine/core/Component.h"

// Makes the ball heavy in the levels that were built for it.
class addPlayerMass : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
