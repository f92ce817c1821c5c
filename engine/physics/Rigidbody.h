#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
namespace bullet {
class BulletWorld;
}

enum class ForceMode {
    Force,          // continuous, divided by mass
    Acceleration,   // continuous, independent of mass
    Impulse,        // instant, divided by mass
    VelocityChange, // instant, independent of mass
};

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~static_cast<std::uint32_t>(a) &
                                static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool any(RigidbodyConstraints c) { return c != RigidbodyConstraints::None; }

// Continuous detection sweeps a body that moves more than its inner radius
// in one step, so a fast ball cannot pass a thin wall or miss a trigger. It
// applies to bodies made of one convex collider (a ball); compounds are
// always discrete.
enum class CollisionDetectionMode { Discrete, Continuous };

// A simulated body. Its colliders are those on its object and on children
// that have no body of their own. Dynamic bodies are moved by the simulation
// and write their pose to the transform after each step; kinematic bodies
// follow their transform (or movePosition/moveRotation) and push dynamic
// ones with the velocity of that motion.
//
// Drag acts per step as v /= 1 + drag * dt (angular drag likewise).
// Switching kinematic on or off stops the body: both velocities read zero
// afterwards. Forces and torques accumulate until the next step; impulses and
// velocity changes apply at once. Velocities and forces on a kinematic body
// are ignored.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    // Position freezes are along world axes, rotation freezes about them.
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetection() const { return detection_; }
    void setCollisionDetection(CollisionDetectionMode mode);
    // Radians per second; the spin is clamped to it in every step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);

    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 angularVelocity);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);

    // Kinematic: the pose to reach in the next step (moving there, so bodies
    // in the way are pushed). Dynamic: a teleport.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);
    // The body's pose (its object's origin and rotation); setting teleports.
    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);

    // From the colliders, with mass spread by volume: the centre of mass in
    // the object's unscaled local frame, and the principal moments of
    // inertia about it (rotated by inertiaTensorRotation from that frame).
    Vec3 centerOfMass() const;
    Vec3 worldCenterOfMass() const;
    Vec3 inertiaTensor() const;
    Quat inertiaTensorRotation() const;

    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class ContactTracker;
    friend class bullet::BulletWorld;

    // Builds the Bullet body from the current colliders and settings and
    // (re)inserts it into the world.
    void rebuild();
    void removeFromWorld();
    void applyDamping(float dt);
    void applyGravity();
    void applyFactors();
    // Pose of the body frame (centre of mass) for an object pose.
    void placeBody(Vec3 position, Quat rotation, bool teleport);
    Vec3 objectPosition() const;
    Quat objectRotation() const;
    Collider* colliderForChild(int childIndex) const;
    int filterGroup() const;
    bool dynamic() const { return !isKinematic_; }

    // Per step, called by the world.
    void syncBeforeStep();
    // A collider of the body was scaled or moved relative to it (then the
    // body has been rebuilt).
    bool collidersChanged(std::uint64_t ownStamp);
    void writeBackAfterStep();
    void recordColliderStamps();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Continuous;

    PhysicsWorld* world_ = nullptr; // set while the body is live
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    bool bodyInWorld_ = false;
    bool usesCompound_ = true;
    bool batching_ = false;           // colliders are being gathered; rebuild once at the end
    std::vector<Collider*> solids_;   // the colliders that make up the body
    std::vector<Collider*> children_; // those with a shape, in compound child order
    std::vector<Collider*> triggers_; // own objects that follow the body
    Vec3 comOffset_{0.0f};            // body frame in the object's rigid frame
    Quat comRotation_{1, 0, 0, 0};
    bool comAtOrigin_ = true; // the body frame is the object's
    Vec3 inertia_{1.0f};
    float innerRadius_ = 0; // sweep radius of a single convex collider, else 0

    std::optional<Vec3> pendingPosition_;
    std::optional<Quat> pendingRotation_;
    std::uint64_t syncedStamp_ = 0;
    Vec3 stepStartPosition_{0.0f};
    Quat stepStartRotation_{1, 0, 0, 0};
    Vec3 stepStartVelocity_{0.0f};
};

} // namespace engine
