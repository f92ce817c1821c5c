/*
 * Ties a collider's life and settings to the physics world. Enabling registers it, while disabling
 * or destroying takes it out. The setters store the new value before geometryChanged asks the
 * world to replace the collider; outside a world the value is just kept.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
std::uint32_t nextSequence = 1;
}

Collider::Collider() : sequence_(nextSequence++) {}

// Call this before the collider touches anything: the pair keys ContactTracker keeps between steps
// are built from the old number.
void Collider::takeNextSequence() { sequence_ = nextSequence++; }

Collider::~Collider() { leaveWorld(); }

void Collider::leaveWorld() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onEnable() { PhysicsWorld::current().addCollider(*this); }

void Collider::onDisable() { leaveWorld(); }

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    geometryChanged();
}

void Collider::setCenter(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    geometryChanged();
}

void Collider::setMaterial(const PhysicMaterial& material) {
    material_ = material;
    geometryChanged();
}

void Collider::setMaterialAsset(const std::shared_ptr<PhysicMaterial>& material) {
    setMaterial(material ? *material : PhysicMaterial{});
}

void Collider::geometryChanged() {
    if (world_) world_->replaceCollider(*this);
}

// Mirroring is dropped, so a scale of -2 sizes the shape like 2.
Vec3 Collider::shapeScale() const { return glm::abs(transform().lossyScale()); }

Vec3 Collider::worldCenter() const {
    // A zero offset lands on the object's position, so the full transform can be skipped.
    return center_ == Vec3(0.0f) ? transform().position() : transform().transformPoint(center_);
}

} // namespace engine
