#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {
// Bullet keeps the collision margin inside the box; a thin board would be
// puffed up by the default margin, so it never exceeds a quarter of the
// thinnest side.
constexpr float kDefaultMargin = 0.04f;
} // namespace

void BoxCollider::setSize(Vec3 size) {
    size = glm::max(size, Vec3(0.0f));
    if (size == size_) return;
    size_ = size;
    geometryChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    Vec3 half = size_ * scale * 0.5f;
    auto box = std::make_unique<btBoxShape>(bullet::toBt(half));
    box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

float BoxCollider::innerRadius(Vec3 scale) const {
    Vec3 half = size_ * scale * 0.5f;
    return std::min({half.x, half.y, half.z});
}

float BoxCollider::volume(Vec3 scale) const {
    Vec3 s = size_ * scale;
    return s.x * s.y * s.z;
}

} // namespace engine
