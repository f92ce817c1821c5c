#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}

// A trampoline: every entry of the ball adds addForce to its velocity,
// whatever its mass.
class Obj_Spring_PixelBall : public engine::Component {
public:
    engine::Vec3 addForce{0.0f};
    engine::Rigidbody* _rigidbody = nullptr; // the ball last launched

    void onTriggerEnter(engine::Collider& other) override;
};
