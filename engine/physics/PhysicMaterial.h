#pragma once

namespace engine {

// Surface response of a collider. Bullet keeps one friction coefficient per
// object, so dynamicFriction is the one used while sliding and at rest;
// staticFriction is kept for content that sets it. Pairs combine friction
// and bounciness by their average.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    float rollingFriction = 0.0f;
};

} // namespace engine
