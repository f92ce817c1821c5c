#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

// Base of the shapes. A collider on an object with a Rigidbody, or below
// one, moves with that body (several make a compound); any other collider is
// static and follows its transform when a script moves it. Triggers report
// overlaps instead of colliding. Disabling the component or deactivating its
// object takes it out of the world.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Offset of the shape in the object's local space (scaled with it).
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    const PhysicMaterial& material() const { return material_; }
    void setMaterial(const PhysicMaterial& material);
    // Takes the values of a material asset (null gives the default material);
    // later edits of the asset do not reach this collider.
    void setMaterialAsset(const std::shared_ptr<PhysicMaterial>& material);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const { return body_; }
    // Creation order; touching pairs and their events are ordered by it.
    std::uint32_t sequence() const { return sequence_; }
    // Takes the next creation number, as a collider made now would: for one
    // built ahead of the moment its object joins the scene.
    void takeNextSequence();

    void onEnable() override;
    void onDisable() override;

protected:
    // The shape at this (non-negative) scale, or null when there is nothing
    // to collide with.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
    // Radius of a sphere about the centre that fits inside the shape; fast
    // bodies sweep with it. 0 when the shape cannot be swept.
    virtual float innerRadius(Vec3 scale) const = 0;
    // Share of a body's mass is proportional to this.
    virtual float volume(Vec3 scale) const = 0;
    // Subclasses call this when their size changes.
    void geometryChanged();
    // For destructors of subclasses whose members the shape refers to.
    void leaveWorld();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactTracker;

    Vec3 shapeScale() const;
    // Position of the shape's centre and its rotation in world space.
    Vec3 worldCenter() const;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    PhysicMaterial material_;
    std::uint32_t sequence_;

    PhysicsWorld* world_ = nullptr;  // set while registered
    Transform* transform_ = nullptr; // this object's, kept for the per-step checks
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    Vec3 builtScale_{0.0f};
    // Static colliders and triggers have their own object; solids of a body
    // are part of the body's shape.
    std::unique_ptr<btCollisionObject> object_;
    bool objectInWorld_ = false;
    std::size_t slot_ = 0;          // index in the world's list of own-object colliders
    std::uint64_t syncedStamp_ = 0; // as a solid of a body
    std::uint64_t movedInStep_ = 0;
    // Placement in the body's frame when the body was last built.
    Vec3 bodyLocalPosition_{0.0f};
    Quat bodyLocalRotation_{1, 0, 0, 0};
};

} // namespace engine
