/*
 * Decides which collision groups may pair, finds the engine collider or body behind a Bullet
 * object, and limits spin during a step. The lookups rest on two fields of the Bullet object: the
 * user index holds an ObjectTag, and that tag decides whether the user pointer is cast to Collider
 * or to Rigidbody. Tag and pointer must therefore be set together; an object with another tag
 * yields null.
 */
#include "engine/physics/BulletWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::bullet {

// Keep the masks symmetric: Bullet's default filter pairs two objects only if each one's mask
// holds the other's group. kStaticTrigger lists kKinematicSolid, for instance, and kKinematicSolid
// lists kStaticTrigger.
int maskFor(int group) {
    switch (group) {
    case kKinematicSolid:
        return kDynamicSolid | kDynamicTrigger | kKinematicTrigger | kStaticTrigger | kQuery;
    case kKinematicTrigger:
        return kAllSolids | kAllTriggers | kQuery;
    case kStaticSolid:
        return kDynamicSolid | kDynamicTrigger | kKinematicTrigger | kQuery;
    case kStaticTrigger:
        return kDynamicSolid | kDynamicTrigger | kKinematicSolid | kKinematicTrigger | kQuery;
    default:
        return kAllSolids | kAllTriggers | kQuery;
    }
}

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                         btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

bool BulletWorld::isPredictive(const btPersistentManifold* manifold) const {
    // The search returns the array's size when nothing matches, so a smaller index means found.
    return m_predictiveManifolds.findLinearSearch(const_cast<btPersistentManifold*>(manifold)) <
           m_predictiveManifolds.size();
}

Collider* BulletWorld::colliderOf(const btCollisionObject* object, int childIndex) {
    switch (object->getUserIndex()) {
    case kColliderObject:
        return static_cast<Collider*>(object->getUserPointer());
    case kBodyObject:
        // One body object stands for several colliders, so the child index has to pick the one
        // that was touched.
        return static_cast<Rigidbody*>(object->getUserPointer())->colliderForChild(childIndex);
    default:
        return nullptr;
    }
}

const Rigidbody* BulletWorld::bodyOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
    case kColliderObject:
        return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody();
    case kBodyObject:
        return static_cast<Rigidbody*>(object->getUserPointer());
    default:
        return nullptr;
    }
}

bool BulletWorld::isTriangleMesh(const btCollisionShape* shape) {
    const int type = shape->getShapeType();
    return type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

void BulletWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive() || body->getUserIndex() != kBodyObject)
            continue;
        const float limit = static_cast<const Rigidbody*>(body->getUserPointer())->maxAngularVelocity();
        const btVector3& spin = body->getAngularVelocity();
        // Scaling the whole vector keeps the spin axis: a limit of 7 and a spin of 14 give a
        // factor of 0.5. The strict comparison also rules out a zero length in the division.
        if (spin.length2() > limit * limit) body->setAngularVelocity(spin * (limit / spin.length()));
    }
    // The base call turns velocity into rotation, so the clamp has to come before it.
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

} // namespace engine::bullet
