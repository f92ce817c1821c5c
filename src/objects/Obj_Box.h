#pragma once

#include "engine/core/Component.h"

// A crate that breaks when it falls onto the dead zone.
class Obj_Box : public engine::Component {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
};
