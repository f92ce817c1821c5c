#pragma once

#include "engine/core/Component.h"

// A prop floating on the track: it sinks and is gone when it reaches the
// water; one of type 0 rests on a box until the ball first touches it, then
// rolls on a capsule.
class Obstacke_Unset_Water : public engine::Component {
public:
    int Obstacke_Type = 0;

    void awake() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};
