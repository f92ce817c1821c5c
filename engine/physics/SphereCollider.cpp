/*
 * Supplies a sphere's shape, sweep radius and volume, all from the same scaled radius so that they
 * agree.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <numbers>

#include <btBulletDynamicsCommon.h>

namespace engine {

void SphereCollider::setRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    // Reached only when the clamped radius differs, so repeating a value costs nothing.
    geometryChanged();
}

float SphereCollider::scaledRadius(Vec3 scale) const {
    // Radius 0.5 at scale (1, 3, 2) gives 1.5.
    return radius_ * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    return std::make_unique<btSphereShape>(scaledRadius(scale));
}

float SphereCollider::innerRadius(Vec3 scale) const { return scaledRadius(scale); }

float SphereCollider::volume(Vec3 scale) const {
    float r = scaledRadius(scale);
    return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

} // namespace engine
