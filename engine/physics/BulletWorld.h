#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::bullet {

// What a Bullet object's user pointer points at.
enum ObjectTag : int { kColliderObject = 1, kBodyObject = 2 };

// Filter groups: who may touch whom. Static and kinematic solids never pair
// with each other; triggers pair with anything that has a body or is one.
enum Group : int {
    kDynamicSolid = 1 << 0,
    kDynamicTrigger = 1 << 1,
    kKinematicSolid = 1 << 2,
    kKinematicTrigger = 1 << 3,
    kStaticSolid = 1 << 4,
    kStaticTrigger = 1 << 5,
    kQuery = 1 << 6,
    kAllSolids = kDynamicSolid | kKinematicSolid | kStaticSolid,
    kAllTriggers = kDynamicTrigger | kKinematicTrigger | kStaticTrigger,
};

int maskFor(int group);

// The dynamics world with the step hooks the engine needs: spin is clamped
// to each body's maximum between the solver and the integration, and the
// speculative manifolds made for continuous detection can be told apart from
// real contacts.
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);

    bool isPredictive(const btPersistentManifold* manifold) const;

    // The collider behind an object (for a compound body, the child's) and
    // the body an object belongs to.
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);
    static const Rigidbody* bodyOf(const btCollisionObject* object);
    // Meshes get their internal edges smoothed on contact.
    static bool isTriangleMesh(const btCollisionShape* shape);

protected:
    void integrateTransforms(btScalar timeStep) override;
};

} // namespace engine::bullet
