#pragma once

#include "engine/core/Component.h"

// The start zone of a level's start gate. It only keeps a decaying copy of
// the entering ball's spin limit for the debug log; the ball is not slowed.
class StartStop : public engine::Component {
public:
    float maxAngularVelocity = 0;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
};
