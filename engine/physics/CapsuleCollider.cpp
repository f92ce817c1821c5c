/*
 * Turns a radius, a full height and an axis into a Bullet capsule. The setters clamp first and
 * compare afterwards, so a value that clamps to the current one causes no rebuild. Shape, sweep
 * radius and volume all go through scaledSize, which keeps them in agreement under uneven scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <numbers>

#include <btBulletDynamicsCommon.h>

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    geometryChanged();
}

void CapsuleCollider::setHeight(float height) {
    height = std::max(height, 0.0f);
    if (height == height_) return;
    height_ = height;
    geometryChanged();
}

void CapsuleCollider::setDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    geometryChanged();
}

std::pair<float, float> CapsuleCollider::scaledSize(Vec3 scale) const {
    float along = scale[direction_];
    // A capsule's cross-section stays round, so the larger cross scale wins. Radius 0.5 and height
    // 2 along Y at scale (3, 1, 1) give r = 1.5 and a height raised from 2 to 3, which is a
    // sphere.
    float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    float r = radius_ * across;
    return {r, std::max(height_ * along, 2 * r)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    auto [r, h] = scaledSize(scale);
    // Bullet's capsule height leaves out the caps; scaledSize ensures this is not negative.
    float cylinder = h - 2 * r;
    switch (direction_) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

float CapsuleCollider::innerRadius(Vec3 scale) const { return scaledSize(scale).first; }

float CapsuleCollider::volume(Vec3 scale) const {
    auto [r, h] = scaledSize(scale);
    constexpr float pi = std::numbers::pi_v<float>;
    return pi * r * r * (h - 2 * r) + 4.0f / 3.0f * pi * r * r * r;
}

} // namespace engine
