#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/TransformInterpolator.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

namespace {

// Pairs take the mean of their surfaces rather than Bullet's product, so a
// material's numbers mean the same whatever it touches.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// A sphere touches along the normal at its centre minus the radius; Bullet's
// edge fix turns the normal but leaves the point where the edge was, which on
// a fast-rolling ball is a point of its surface moving down, and the solver
// kicks the ball up. This puts the point back under the centre. The mesh is
// the second object.
void placeUnderSphere(btManifoldPoint& point, const btCollisionObjectWrapper* sphere,
                      const btCollisionObjectWrapper* mesh) {
    const auto* shape = static_cast<const btSphereShape*>(sphere->getCollisionShape());
    const btVector3& normal = point.m_normalWorldOnB;
    const btVector3& centre = sphere->getWorldTransform().getOrigin();
    const btScalar depth = (centre - point.m_positionWorldOnB).dot(normal) - shape->getRadius();
    point.m_positionWorldOnA = centre - normal * shape->getRadius();
    point.m_positionWorldOnB = point.m_positionWorldOnA - normal * depth;
    point.m_distance1 = depth;
    point.m_localPointA = sphere->getWorldTransform().invXform(point.m_positionWorldOnA);
    point.m_localPointB = mesh->getWorldTransform().invXform(point.m_positionWorldOnB);
}

// Smooths contacts with a triangle of a mesh near edges shared with its
// neighbours, which would otherwise bump anything sliding or rolling over
// them. Bullet's fix expects the mesh as the second object, so a pair the
// other way round is turned for the call.
void smoothMeshEdge(btManifoldPoint& point, const btCollisionObjectWrapper* other,
                    const btCollisionObjectWrapper* mesh, int part, int index) {
    constexpr int kBothSides = BT_TRIANGLE_CONCAVE_DOUBLE_SIDED | BT_TRIANGLE_CONVEX_DOUBLE_SIDED;
    btAdjustInternalEdgeContacts(point, mesh, other, part, index, kBothSides);
    if (other->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        placeUnderSphere(point, other, mesh);
}

btManifoldPoint turned(const btManifoldPoint& point) {
    btManifoldPoint out = point;
    std::swap(out.m_localPointA, out.m_localPointB);
    std::swap(out.m_positionWorldOnA, out.m_positionWorldOnB);
    std::swap(out.m_partId0, out.m_partId1);
    std::swap(out.m_index0, out.m_index1);
    out.m_normalWorldOnB = -out.m_normalWorldOnB;
    return out;
}

bool smoothMeshEdges(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                     const btCollisionObjectWrapper* second, int part, int index) {
    if (second->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        smoothMeshEdge(point, first, second, part, index);
    } else if (first->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btManifoldPoint meshSecond = turned(point);
        smoothMeshEdge(meshSecond, second, first, meshSecond.m_partId1, meshSecond.m_index1);
        const btManifoldPoint back = turned(meshSecond);
        point.m_localPointA = back.m_localPointA;
        point.m_localPointB = back.m_localPointB;
        point.m_positionWorldOnA = back.m_positionWorldOnA;
        point.m_positionWorldOnB = back.m_positionWorldOnB;
        point.m_normalWorldOnB = back.m_normalWorldOnB;
        point.m_distance1 = back.m_distance1;
    }
    return true;
}

// Rays need a finite end.
constexpr float kLongestRay = 1e5f;

// The filter groups, and no pairs within one body (a body and its own
// triggers).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const Rigidbody* bodyA =
            bullet::BulletWorld::bodyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        return !bodyA ||
               bodyA != bullet::BulletWorld::bodyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

// Every trigger a swept shape passes through, not only the first.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    const Rigidbody* sweeping;
    std::vector<Collider*>& hits;

    TriggerSweep(const Rigidbody* body, int group, std::vector<Collider*>& out) : sweeping(body), hits(out) {
        m_collisionFilterGroup = group;
        m_collisionFilterMask = bullet::kAllTriggers;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Collider* collider = bullet::BulletWorld::colliderOf(object, -1);
        return collider && collider->attachedRigidbody() != sweeping;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        hits.push_back(bullet::BulletWorld::colliderOf(result.m_hitCollisionObject, -1));
        return m_closestHitFraction; // keep 1, so every object is reported
    }
};

// The closest hit, with the child of a compound it belongs to.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    int childIndex = -1;
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        childIndex = result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart == -1
                         ? result.m_localShapeInfo->m_triangleIndex
                         : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// Bullet's pools of contact manifolds and pair algorithms are written through
// when made, so their size is resident from the start: 4,096 of each is about
// 4 MiB. The busiest level keeps some 120 pairs; past the pools' size Bullet
// takes further ones from the heap.
btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), configuration_(std::make_unique<btDefaultCollisionConfiguration>(collisionPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<bullet::BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                   configuration_.get())),
      dt_(engine.time().fixedDeltaTime) {
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    gContactAddedCallback = smoothMeshEdges; // only for objects flagged for it: meshes
    world_->setGravity(toBt(gravity_));
    // Bodies and triggers that move keep their boxes fresh; a static collider
    // gets its box updated when it is moved.
    world_->setForceUpdateAllAabbs(false);
    static PairFilter pairFilter;
    world_->getPairCache()->setOverlapFilterCallback(&pairFilter);
}

PhysicsWorld::~PhysicsWorld() {
    // The scene goes first, so normally nothing is left; let go of the rest.
    for (Rigidbody* body : bodies_) {
        body->removeFromWorld();
        for (Collider* collider : body->solids_) collider->world_ = nullptr;
        body->world_ = nullptr;
    }
    for (const ObjectEntry& entry : objects_) {
        world_->removeCollisionObject(entry.collider->object_.get());
        entry.collider->objectInWorld_ = false;
        entry.collider->world_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::current() { return Engine::current().subsystem<PhysicsWorld>(); }

void PhysicsWorld::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    for (Rigidbody* body : bodies_) {
        body->applyGravity();
        if (body->dynamic()) body->wakeUp();
    }
}

// ---- membership ----------------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    collider.world_ = this;
    collider.transform_ = &collider.transform();
    place(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    unplace(collider);
    contacts_.forget(collider);
    collider.world_ = nullptr;
}

void PhysicsWorld::replaceCollider(Collider& collider) {
    unplace(collider);
    collider.shape_.reset();
    place(collider);
}

Rigidbody* PhysicsWorld::nearestBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get());
                body && body->world_ == this && !body->isDestroying())
                return body;
    return nullptr;
}

void PhysicsWorld::place(Collider& collider) {
    const Vec3 scale = collider.shapeScale();
    if (!collider.shape_ || scale != collider.builtScale_) {
        collider.shape_ = collider.makeShape(scale);
        collider.builtScale_ = scale;
    }
    Rigidbody* body = nearestBody(collider);
    collider.body_ = body;
    if (body && !collider.isTrigger_) {
        body->solids_.push_back(&collider);
        if (!body->batching_) body->rebuild();
    } else {
        if (body) body->triggers_.push_back(&collider);
        insertObject(collider);
    }
}

void PhysicsWorld::unplace(Collider& collider) {
    if (Rigidbody* body = collider.body_) {
        std::erase(body->triggers_, &collider);
        if (std::erase(body->solids_, &collider) && !body->batching_) {
            collider.body_ = nullptr;
            body->rebuild();
        }
    }
    removeObject(collider);
    collider.body_ = nullptr;
}

int PhysicsWorld::objectGroup(const Collider& collider) const {
    if (!collider.isTrigger_) return bullet::kStaticSolid;
    if (!collider.body_) return bullet::kStaticTrigger;
    return collider.body_->isKinematic() ? bullet::kKinematicTrigger : bullet::kDynamicTrigger;
}

void PhysicsWorld::insertObject(Collider& collider) {
    if (!collider.shape_) return;
    if (!collider.object_) {
        collider.object_ = std::make_unique<btCollisionObject>();
        collider.object_->setUserPointer(&collider);
        collider.object_->setUserIndex(bullet::kColliderObject);
    }
    btCollisionObject& object = *collider.object_;
    object.setCollisionShape(collider.shape_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (bullet::BulletWorld::isTriangleMesh(collider.shape_.get()))
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK; // edge smoothing
    object.setCollisionFlags(flags);
    const PhysicMaterial& material = collider.material_;
    object.setFriction(material.dynamicFriction);
    object.setRestitution(material.bounciness);
    object.setRollingFriction(material.rollingFriction);
    object.setWorldTransform(toBt(collider.worldCenter(), collider.transform().rotation()));
    // A trigger riding on a body must be checked against static colliders
    // too, which only happens while one side is awake.
    object.forceActivationState(collider.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const int group = objectGroup(collider);
    world_->addCollisionObject(&object, group, bullet::maskFor(group));
    collider.objectInWorld_ = true;
    collider.slot_ = objects_.size();
    objects_.push_back({&collider, collider.transform_, collider.transform_->changeStamp()});
}

void PhysicsWorld::removeObject(Collider& collider) {
    if (!collider.objectInWorld_) return;
    btCollisionObject& object = *collider.object_;
    world_->removeCollisionObject(&object);
    collider.objectInWorld_ = false;
    objects_[collider.slot_] = objects_.back();
    objects_[collider.slot_].collider->slot_ = collider.slot_;
    objects_.pop_back();
}

void PhysicsWorld::addBody(Rigidbody& body) {
    body.world_ = this;
    bodies_.push_back(&body);
    body.batching_ = true;
    // Colliders below that belonged to the world or to a body further up
    // now belong to this one.
    for (Collider* collider : body.gameObject().getComponentsInChildren<Collider>())
        if (collider->world_ == this && collider->body_ != &body && nearestBody(*collider) == &body) {
            unplace(*collider);
            place(*collider);
        }
    body.batching_ = false;
    body.rebuild();
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    body.removeFromWorld();
    std::erase(bodies_, &body);
    body.world_ = nullptr;
    std::vector<Collider*> colliders = body.solids_;
    colliders.insert(colliders.end(), body.triggers_.begin(), body.triggers_.end());
    body.solids_.clear();
    body.triggers_.clear();
    for (Collider* collider : colliders) {
        removeObject(*collider);
        collider->body_ = nullptr;
        // Those going away with the body are taken out by their own onDisable.
        if (collider->isActiveAndEnabled()) place(*collider);
    }
}

// ---- the step --------------------------------------------------------------

void PhysicsWorld::fixedStep(float dt) {
    if (dt <= 0) return;
    if (dt != dt_) {
        dt_ = dt;
        for (Rigidbody* body : bodies_) body->applyDamping(dt);
    }
    ++step_;
    syncBeforeStep();
    world_->stepSimulation(dt, 0);
    for (Rigidbody* body : bodies_) body->writeBackAfterStep();
    if (auto* poses = engine_.findSubsystem<TransformInterpolator>()) poses->endStep();
    sweepTriggers();
    gatherContacts();
    contacts_.dispatch();
}

void PhysicsWorld::syncBeforeStep() {
    // A collider being destroyed stays until the end of the frame, like the
    // rest of its object; the tracker no longer reports it meanwhile.
    rescaledColliders_.clear();
    bool moved = false;
    for (ObjectEntry& entry : objects_) {
        const std::uint64_t stamp = entry.transform->changeStamp();
        if (stamp == entry.syncedStamp) continue;
        Collider& collider = *entry.collider;
        if (collider.shapeScale() != collider.builtScale_) {
            rescaledColliders_.push_back(&collider); // rebuilt below, outside this loop
            continue;
        }
        collider.object_->setWorldTransform(toBt(collider.worldCenter(), entry.transform->rotation()));
        world_->updateSingleAabb(collider.object_.get());
        entry.syncedStamp = stamp;
        collider.movedInStep_ = step_;
        moved = true;
    }
    for (Collider* collider : rescaledColliders_) {
        replaceCollider(*collider);
        collider->movedInStep_ = step_;
        moved = true;
    }
    if (moved) wakeBodiesOnMovedColliders();
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->syncBeforeStep();
}

void PhysicsWorld::wakeBodiesOnMovedColliders() {
    // Bullet wakes what touches a moving kinematic body, not what rested on
    // a static collider a script has just moved (perhaps away).
    contacts_.forEachTouching([this](Collider& a, Collider& b) {
        for (auto [moved, other] : {std::pair{&a, &b}, std::pair{&b, &a}})
            if (moved->movedInStep_ == step_ && other->body_ && other->body_->isSleeping())
                other->body_->wakeUp();
    });
}

void PhysicsWorld::sweepTriggers() {
    // Continuous detection ignores triggers, so a body that moved further
    // than its inner radius sweeps its path through them.
    for (Rigidbody* body : bodies_) {
        if (!body->dynamic() || body->innerRadius_ <= 0 ||
            body->detection_ != CollisionDetectionMode::Continuous || !body->body_->isActive())
            continue;
        const btTransform& to = body->body_->getWorldTransform();
        const btTransform from = toBt(body->stepStartPosition_, body->stepStartRotation_);
        if ((to.getOrigin() - from.getOrigin()).length2() <= body->innerRadius_ * body->innerRadius_)
            continue;
        sweptTriggers_.clear();
        TriggerSweep sweep(body, body->filterGroup(), sweptTriggers_);
        auto* shape = static_cast<const btConvexShape*>(body->body_->getCollisionShape());
        world_->convexSweepTest(shape, from, btTransform(from.getBasis(), to.getOrigin()), sweep);
        std::sort(sweptTriggers_.begin(), sweptTriggers_.end());
        sweptTriggers_.erase(std::unique(sweptTriggers_.begin(), sweptTriggers_.end()), sweptTriggers_.end());
        for (Collider* trigger : sweptTriggers_) contacts_.addOverlap(*body->children_.front(), *trigger);
    }
}

void PhysicsWorld::gatherContacts() {
    btDispatcher& dispatcher = *world_->getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0 || world_->isPredictive(manifold)) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            Collider* first = bullet::BulletWorld::colliderOf(a, p.m_index0);
            Collider* second = bullet::BulletWorld::colliderOf(b, p.m_index1);
            if (!first || !second || first == second) continue;
            contacts_.addContact(*first, *second,
                                 fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                 fromBt(p.m_normalWorldOnB), p.getDistance());
        }
    }
}

// ---- queries ---------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                QueryTriggers triggers) const {
    const float length = math::magnitude(direction);
    if (length < math::kEpsilon || !(maxDistance > 0)) return std::nullopt;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * reach);
    ClosestRay ray(from, to);
    ray.m_collisionFilterGroup = bullet::kQuery;
    ray.m_collisionFilterMask =
        bullet::kAllSolids | (triggers == QueryTriggers::Collide ? int(bullet::kAllTriggers) : 0);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(ray.m_hitPointWorld);
    hit.normal = math::normalized(fromBt(ray.m_hitNormalWorld));
    hit.distance = ray.m_closestHitFraction * reach;
    hit.collider = bullet::BulletWorld::colliderOf(ray.m_collisionObject, ray.childIndex);
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::sphereCastScenery(Vec3 origin, float radius, Vec3 direction,
                                                           float maxDistance) const {
    const float length = math::magnitude(direction);
    if (length < math::kEpsilon || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * reach);
    btCollisionWorld::ClosestConvexResultCallback sweep(from, to);
    sweep.m_collisionFilterGroup = bullet::kQuery;
    sweep.m_collisionFilterMask = bullet::kStaticSolid;
    btSphereShape probe(radius);
    btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    world_->convexSweepTest(&probe, start, end, sweep);
    if (!sweep.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(sweep.m_hitPointWorld);
    hit.normal = math::normalized(fromBt(sweep.m_hitNormalWorld));
    hit.distance = sweep.m_closestHitFraction * reach;
    hit.collider = bullet::BulletWorld::colliderOf(sweep.m_hitCollisionObject, -1);
    return hit;
}

} // namespace engine
