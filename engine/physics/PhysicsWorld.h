#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class Engine;
class Rigidbody;
class Transform;
namespace bullet {
class BulletWorld;
}

// The rigid-body simulation. One Bullet step per engine fixed step, after
// the components' fixedUpdate: colliders and kinematic bodies moved through
// their transforms are synced in, the world steps, dynamic poses are written
// back to the transforms, and contact and trigger events are delivered.
class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, made on first use.
    static PhysicsWorld& current();

    int order() const override { return -100; }
    void fixedStep(float dt) override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    // The closest collider along the ray within maxDistance, as of the last
    // step. Triggers are skipped unless asked for.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;

    // The first solid without a body of its own (walls, floors, scenery:
    // what never moves by itself) that a sphere of `radius` meets when swept
    // from origin along direction within maxDistance, as of the last step.
    // The distance is how far the sphere's centre got. A sphere that starts
    // touching one reports it at distance 0.
    std::optional<RaycastHit> sphereCastScenery(Vec3 origin, float radius, Vec3 direction, float maxDistance) const;

    std::uint64_t stepCount() const { return step_; }
    // Pairs touching after the last step.
    std::size_t touchingPairCount() const { return contacts_.touchingCount(); }

private:
    friend class Collider;
    friend class Rigidbody;

    bullet::BulletWorld& bullet() { return *world_; }
    float stepSeconds() const { return dt_; }

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    // The collider's shape or trigger flag changed.
    void replaceCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);

    // Builds the collider's shape and puts it into its body or the world.
    void place(Collider& collider);
    void unplace(Collider& collider);
    Rigidbody* nearestBody(const Collider& collider) const;
    // Colliders with an object of their own: static ones and triggers.
    void insertObject(Collider& collider);
    void removeObject(Collider& collider);
    int objectGroup(const Collider& collider) const;

    void syncBeforeStep();
    void wakeBodiesOnMovedColliders();
    void sweepTriggers();
    void gatherContacts();

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<bullet::BulletWorld> world_;

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float dt_;
    std::uint64_t step_ = 0;
    // Colliders with an object of their own, with what the per-step check
    // reads kept together.
    struct ObjectEntry {
        Collider* collider;
        const Transform* transform;
        std::uint64_t syncedStamp;
    };
    std::vector<ObjectEntry> objects_;
    std::vector<Rigidbody*> bodies_;
    ContactTracker contacts_;
    // Reused each step.
    std::vector<Collider*> rescaledColliders_;
    std::vector<Collider*> sweptTriggers_;
};

} // namespace engine
