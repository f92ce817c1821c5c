/*
 * Keeps one Bullet body in step with an engine object's transform, colliders and settings.
 * rebuild() reads the transform and collider lists, picks a shape, derives the mass properties and
 * puts the body back into the world, while lighter setters write straight to the body. Around a
 * step, syncBeforeStep() carries outside transform changes into Bullet and writeBackAfterStep()
 * copies the result back. Recorded change stamps let the body tell its own transform writes from
 * later ones. Bullet's pose is that of the centre of mass, so placeBody(), objectPosition() and
 * objectRotation() convert between it and the object's pose.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

namespace {

// Bullet's default thresholds (0.8 m/s) would put a slowly rolling ball to
// sleep; these are about a tenth of that.
constexpr float kSleepSpeed = 0.1f;
constexpr float kSleepSpin = 0.1f;
// Bullet treats a body of zero mass as static, so the mass has to stay above zero.
constexpr float kMinimumMass = 1e-7f;
// The swept sphere stays inside the shape, so a body stopped by a sweep
// never starts the next step inside what it hit.
constexpr float kSweptRadiusShare = 0.9f;
// A child collider closer than this to where it was still counts as unmoved.
constexpr float kPlacementTolerance = 1e-5f;

// Bullet damps as v *= (1 - d)^dt; this d gives v /= 1 + drag * dt per step.
float dampingPerStep(float drag, float dt) {
    // Returning early also keeps a zero dt out of the division below.
    if (drag <= 0 || dt <= 0) return 0;
    // With drag 2 and dt 0.02, 1.04^-50 is about 0.141 and d about 0.859; Bullet's (1 - d)^0.02
    // then gives back 1 / 1.04.
    return 1 - std::pow(1 + drag * dt, -1 / dt);
}

} // namespace

// The empty compound gives Bullet a shape to hold until rebuild() chooses the real one. It is
// declared before body_, so it outlives the body that points at it.
Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), btVector3(1, 1, 1));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(bullet::kBodyObject);
    // Without this flag Bullet would store the world's gravity on the body as it is added,
    // overriding the zero applyGravity() sets when useGravity_ is off.
    body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body_->setSleepingThresholds(kSleepSpeed, kSleepSpin);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::onEnable() { PhysicsWorld::current().addBody(*this); }

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}

// ---- settings --------------------------------------------------------------

void Rigidbody::setMass(float mass) {
    // A NaN mass fails the comparison and so becomes the minimum too.
    mass = mass > kMinimumMass ? mass : kMinimumMass;
    if (mass == mass_) return;
    mass_ = mass;
    // Mass feeds the inertia and each child's share, so the mass properties must be derived again.
    rebuild();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    // Damping depends on the step length, which only a world can give; before that the value waits
    // for rebuild().
    if (world_) applyDamping(world_->stepSeconds());
}

void Rigidbody::setAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    if (world_) applyDamping(world_->stepSeconds());
}

void Rigidbody::setUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    applyGravity();
    // Bullet does not integrate a sleeping body, so it would hang in place after gravity is
    // switched on.
    wakeUp();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // A move asked for but not yet stepped is where the body stays.
    if (bodyInWorld_ && (pendingPosition_ || pendingRotation_))
        transform().setPositionAndRotation(pendingPosition_.value_or(objectPosition()),
                                           pendingRotation_.value_or(objectRotation()));
    // Cleared so that an old request cannot move the body if it becomes kinematic again.
    pendingPosition_.reset();
    pendingRotation_.reset();
    isKinematic_ = kinematic;
    // Zeroed before rebuild(), which would otherwise carry the old velocities over to a body
    // turning dynamic.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    rebuild();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    applyFactors();
}

void Rigidbody::setCollisionDetection(CollisionDetectionMode mode) {
    if (mode == detection_) return;
    detection_ = mode;
    // The sweep threshold and radius are set only in rebuild().
    rebuild();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::applyDamping(float dt) {
    body_->setDamping(dampingPerStep(drag_, dt), dampingPerStep(angularDrag_, dt));
}

void Rigidbody::applyGravity() {
    if (!world_) return;
    body_->setGravity(useGravity_ && !isKinematic_ ? toBt(world_->gravity()) : btVector3(0, 0, 0));
}

// Bullet's factors scale what forces and impulses add, so motion already present on a newly frozen
// axis must be removed separately. With FreezePositionY the linear factor is (1, 0, 1), and a
// velocity of (3, -2, 0) becomes (3, 0, 0).
void Rigidbody::applyFactors() {
    auto free = [this](RigidbodyConstraints axis) { return any(constraints_ & axis) ? 0.0f : 1.0f; };
    const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                           free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                            free(RigidbodyConstraints::FreezeRotationY),
                            free(RigidbodyConstraints::FreezeRotationZ));
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
}

// ---- building --------------------------------------------------------------

int Rigidbody::filterGroup() const { return isKinematic_ ? bullet::kKinematicSolid : bullet::kDynamicSolid; }

void Rigidbody::removeFromWorld() {
    // bodyInWorld_ implies that world_ is set, which is why the pointer is not tested. Keep the
    // two in that order when changing either.
    if (!bodyInWorld_) return;
    world_->bullet().removeRigidBody(body_.get());
    bodyInWorld_ = false;
}

void Rigidbody::rebuild() {
    if (!world_) return; // the settings apply when the body joins
    // Saved here and put back near the end, so a moving dynamic body keeps its motion through a
    // rebuild.
    const btVector3 linear = body_->getLinearVelocity();
    const btVector3 angular = body_->getAngularVelocity();
    // The body must leave before its shape and mass change: Bullet holds pairs and contacts made
    // for the old shape, and takes the filter group only on insertion.
    removeFromWorld();

    const Vec3 position = transform().position();
    const Quat rotation = transform().rotation();
    // This undoes rotation but not scale, so body-local positions are in world lengths: a child at
    // local x = 1 under a scale of 2 ends up at x = 2.
    const Quat toLocal = glm::inverse(rotation);

    // Emptied even when a single collider takes over below, so the compound keeps no pointers to
    // shapes from an earlier build.
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    // Order matters: colliderForChild() uses Bullet's child index as an index into this list, so a
    // collider without a shape must be left out of both.
    children_.clear();
    for (Collider* collider : solids_)
        if (collider->shape_) children_.push_back(collider);

    btCollisionShape* shape = compound_.get();
    btVector3 inertia(mass_, mass_, mass_); // a body without colliders spins like a unit ball
    comOffset_ = Vec3(0.0f);
    comRotation_ = math::identity();
    innerRadius_ = 0;
    // A lone collider on the body's own object can be used directly, because it shares the
    // object's rotation. A lone collider on a child still needs the compound to hold its relative
    // pose.
    usesCompound_ = !(children_.size() == 1 && &children_.front()->gameObject() == &gameObject());
    if (!usesCompound_) {
        Collider& only = *children_.front();
        shape = only.shape_.get();
        // The shape is centred on the body frame, so the collider's centre becomes the frame's
        // offset: centre (0, 1, 0) at scale 2 gives (0, 2, 0).
        comOffset_ = only.center_ * transform().lossyScale();
        shape->calculateLocalInertia(mass_, inertia);
        // A non-convex shape leaves the radius at 0, which turns sweeping off further down.
        if (shape->isConvex()) innerRadius_ = only.innerRadius(only.builtScale_);
        only.bodyLocalPosition_ = comOffset_;
        only.bodyLocalRotation_ = math::identity();
    } else if (!children_.empty()) {
        std::vector<btScalar> masses;
        float totalVolume = 0;
        for (Collider* collider : children_) {
            collider->bodyLocalPosition_ = toLocal * (collider->worldCenter() - position);
            collider->bodyLocalRotation_ = math::normalized(toLocal * collider->transform().rotation());
            compound_->addChildShape(toBt(collider->bodyLocalPosition_, collider->bodyLocalRotation_),
                                     collider->shape_.get());
            masses.push_back(std::max(collider->volume(collider->builtScale_), 0.0f));
            totalVolume += masses.back();
        }
        // Mass 6 over volumes 1 and 2 gives shares of 2 and 4. If no collider has volume the mass
        // is split evenly, which avoids dividing by zero.
        for (btScalar& m : masses)
            m = totalVolume > 0 ? mass_ * m / totalVolume : mass_ / btScalar(masses.size());
        btTransform principal;
        // Bullet wants the body's origin at the centre of mass and its axes along the principal
        // ones, so the children are moved into that frame. Masses 2 and 4 at x = 0 and x = 3 put
        // the centre at x = 2, and the children end up at -2 and 1 along that line.
        compound_->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        const btTransform toPrincipal = principal.inverse();
        for (int i = 0; i < compound_->getNumChildShapes(); ++i)
            compound_->updateChildTransform(i, toPrincipal * compound_->getChildTransform(i), false);
        // The loop passes false to put off the bounds, so they are computed once here for all
        // children.
        compound_->recalculateLocalAabb();
        comOffset_ = fromBt(principal.getOrigin());
        comRotation_ = fromBt(principal.getRotation());
    }
    body_->setCollisionShape(shape);
    inertia_ = fromBt(inertia);
    // An exact comparison is enough, since this only decides whether the pose conversions can skip
    // the offset.
    comAtOrigin_ = comOffset_ == Vec3(0.0f) && comRotation_ == math::identity();

    // The body has one set of surface values, so the first collider with a shape decides for all
    // of them.
    const PhysicMaterial material = children_.empty() ? PhysicMaterial{} : children_.front()->material_;
    body_->setFriction(material.dynamicFriction);
    body_->setRestitution(material.bounciness);
    body_->setRollingFriction(material.rollingFriction);

    // Bits left by the previous build are cleared first, or a body turned dynamic would remain
    // kinematic to Bullet.
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (bullet::BulletWorld::isTriangleMesh(shape)) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isKinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setCollisionFlags(flags |
                                 btCollisionObject::CF_KINEMATIC_OBJECT); // mass 0 had marked it static
        // A kinematic body left asleep would ignore its moves.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setMassProps(mass_, inertia);
        body_->setCollisionFlags(flags);
        // Forced, because the ordinary Bullet setter cannot leave DISABLE_DEACTIVATION, the state
        // a kinematic body was in.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0);
    }
    body_->updateInertiaTensor();
    applyFactors();
    applyDamping(world_->stepSeconds());
    applyGravity();
    const bool continuous =
        !isKinematic_ && detection_ == CollisionDetectionMode::Continuous && innerRadius_ > 0;
    // A zero threshold disables Bullet's sweep. For a radius of 0.5, a step longer than 0.5 is
    // swept with a sphere of radius 0.45.
    body_->setCcdMotionThreshold(continuous ? innerRadius_ : 0);
    body_->setCcdSweptSphereRadius(continuous ? innerRadius_ * kSweptRadiusShare : 0);

    // Placed before insertion, so the body enters the broadphase with bounds at its new pose.
    placeBody(position, rotation, true);
    body_->setLinearVelocity(isKinematic_ ? btVector3(0, 0, 0) : linear * body_->getLinearFactor());
    body_->setAngularVelocity(isKinematic_ ? btVector3(0, 0, 0) : angular * body_->getAngularFactor());
    world_->bullet().addRigidBody(body_.get(), filterGroup(), bullet::maskFor(filterGroup()));
    bodyInWorld_ = true;

    // Triggers riding on the body pair by the body's kind.
    for (Collider* trigger : std::vector<Collider*>(triggers_)) {
        // Bullet fixes the group on insertion, so only triggers whose group is out of date are
        // taken out and put back. Looping over a copy keeps the iteration valid should those calls
        // edit triggers_.
        if (!trigger->objectInWorld_ ||
            trigger->object_->getBroadphaseHandle()->m_collisionFilterGroup == world_->objectGroup(*trigger))
            continue;
        world_->removeObject(*trigger);
        world_->insertObject(*trigger);
    }
    // Recorded last, so the next syncBeforeStep() does not take the state just built for a new
    // change.
    syncedStamp_ = transform().changeStamp();
    recordColliderStamps();
}

Collider* Rigidbody::colliderForChild(int childIndex) const {
    // Without a compound the child index does not select a collider, so it is ignored; with one,
    // an index out of range yields null.
    if (!usesCompound_) return children_.empty() ? nullptr : children_.front();
    return childIndex >= 0 && childIndex < int(children_.size()) ? children_[size_t(childIndex)] : nullptr;
}

void Rigidbody::placeBody(Vec3 position, Quat rotation, bool teleport) {
    btTransform pose = toBt(position, rotation);
    // The offset is in the object's frame, so it is multiplied on the right. An unrotated object
    // at (5, 0, 0) with offset (0, 1, 0) puts the body at (5, 1, 0).
    if (!comAtOrigin_) pose = pose * toBt(comOffset_, comRotation_);
    body_->setWorldTransform(pose);
    if (!teleport) return; // a kinematic move: Bullet derives the velocity from the last pose
    // Bullet derives kinematic velocity from the difference between these two poses; making them
    // equal keeps a teleport from pushing things like a very fast move.
    body_->setInterpolationWorldTransform(pose);
    // Refreshes the broadphase bounds now, so queries made before the next step can find the body
    // at its new place.
    if (bodyInWorld_) world_->bullet().updateSingleAabb(body_.get());
    if (!isKinematic_) body_->activate(true);
}

Vec3 Rigidbody::objectPosition() const {
    const btTransform& pose = body_->getWorldTransform();
    if (comAtOrigin_) return fromBt(pose.getOrigin());
    // Reverses placeBody() by applying the inverse offset on the same side.
    return fromBt((pose * toBt(comOffset_, comRotation_).inverse()).getOrigin());
}

Quat Rigidbody::objectRotation() const {
    const btTransform& pose = body_->getWorldTransform();
    if (comAtOrigin_) return math::normalized(fromBt(pose.getRotation()));
    return math::normalized(fromBt((pose * toBt(comOffset_, comRotation_).inverse()).getRotation()));
}

// ---- per step --------------------------------------------------------------

bool Rigidbody::collidersChanged(std::uint64_t ownStamp) {
    for (size_t i = 0; i < solids_.size(); ++i) {
        Collider& collider = *solids_[i];
        // A collider on the body's object shares its transform, so the stamp already read can be
        // reused.
        const bool own = &collider.gameObject() == &gameObject();
        const std::uint64_t stamp = own ? ownStamp : collider.transform().changeStamp();
        if (stamp == collider.syncedStamp_) continue;
        // A shape is built for one scale, so a new scale needs a new shape. The loop stops after
        // the replacement because the body and its lists may have changed.
        if (collider.shapeScale() != collider.builtScale_) {
            world_->replaceCollider(collider);
            return true;
        }
        // Only a collider on a child can shift relative to the body. Comparing in the object's
        // frame means that a child carried along by its parent causes no rebuild.
        if (!own && collider.shape_) {
            const Quat toLocal = glm::inverse(transform().rotation());
            const Vec3 localPosition = toLocal * (collider.worldCenter() - transform().position());
            const Quat localRotation = toLocal * collider.transform().rotation();
            if (math::distance(localPosition, collider.bodyLocalPosition_) > kPlacementTolerance ||
                math::angle(localRotation, collider.bodyLocalRotation_) > kPlacementTolerance) {
                rebuild();
                return true;
            }
        }
        collider.syncedStamp_ = stamp;
    }
    return false;
}

void Rigidbody::syncBeforeStep() {
    if (!bodyInWorld_) return;
    const Transform& own = transform();
    const std::uint64_t stamp = own.changeStamp();
    if (!collidersChanged(stamp)) {
        // A requested move takes precedence over a transform edit, and a half not requested keeps
        // the body's current value. Passing false lets Bullet see the move as motion, so it pushes
        // what is in the way.
        if (isKinematic_ && (pendingPosition_ || pendingRotation_))
            placeBody(pendingPosition_.value_or(objectPosition()),
                      pendingRotation_.value_or(objectRotation()), false);
        else if (stamp != syncedStamp_)
            placeBody(own.position(), own.rotation(), !isKinematic_);
        syncedStamp_ = stamp;
    }
    if (isKinematic_) return;
    // Taken now because solving contacts during the step changes the live velocity.
    stepStartVelocity_ = fromBt(body_->getLinearVelocity());
    if (innerRadius_ > 0) { // the start of a possible trigger sweep
        const btTransform& pose = body_->getWorldTransform();
        // These are poses of the centre of mass, where the swept sphere sits, not of the object's
        // origin.
        stepStartPosition_ = fromBt(pose.getOrigin());
        stepStartRotation_ = fromBt(pose.getRotation());
    }
}

void Rigidbody::writeBackAfterStep() {
    if (!bodyInWorld_) return;
    if (isKinematic_) {
        // Read after the step, since Bullet works out a kinematic body's velocity from its move
        // during the step.
        stepStartVelocity_ = fromBt(body_->getLinearVelocity());
        // Without a requested move the transform was the source of the pose, so there is nothing
        // to write back.
        if (!pendingPosition_ && !pendingRotation_) return;
        pendingPosition_.reset();
        pendingRotation_.reset();
    } else if (!body_->isActive()) {
        // A sleeping body has not moved; leaving its transform alone also leaves the change stamp
        // as it was.
        return;
    }
    transform().setPositionAndRotation(objectPosition(), objectRotation());
    // Must follow the write above, or the next step would take the body's own result for an
    // outside edit and teleport to it.
    syncedStamp_ = transform().changeStamp();
    recordColliderStamps();
}

void Rigidbody::recordColliderStamps() {
    for (Collider* collider : solids_) collider->syncedStamp_ = collider->transform().changeStamp();
}

// ---- motion ----------------------------------------------------------------

Vec3 Rigidbody::velocity() const { return fromBt(body_->getLinearVelocity()); }

void Rigidbody::setVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    // Frozen axes are masked out. A velocity set before the body joins a world is kept, because
    // rebuild() reads it back from Bullet.
    body_->setLinearVelocity(toBt(velocity) * body_->getLinearFactor());
    body_->activate();
}

Vec3 Rigidbody::angularVelocity() const { return fromBt(body_->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(Vec3 angularVelocity) {
    if (isKinematic_) return;
    body_->setAngularVelocity(toBt(angularVelocity) * body_->getAngularFactor());
    body_->activate();
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // Outside the world the force is dropped, not saved for later.
    if (isKinematic_ || !bodyInWorld_) return;
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        body_->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass, so multiplying first cancels it. The same holds for
        // VelocityChange: with mass 2, a change of 3 becomes an impulse of 6 and adds 3.
        body_->applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        body_->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body_->applyCentralImpulse(f * mass_);
        break;
    }
    body_->activate();
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { addForce(rotation() * force, mode); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_ || !bodyInWorld_) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(t);
        break;
    case ForceMode::Acceleration: {
        // Scale by the inertia about each principal axis, so the spin-up does
        // not depend on the body's size or mass.
        const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
        // The moments hold only along the principal axes, so the torque is turned into that frame,
        // scaled and turned back. Bullet's inverse inertia then cancels the scale: a moment of 2
        // turns a request of 1 into torque 2 and spin-up 1.
        body_->applyTorque(basis * (toBt(inertia_) * (basis.transpose() * t)));
        break;
    }
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // Changing the spin directly bypasses inertia, so the freeze mask has to be applied by
        // hand.
        body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
        break;
    }
    body_->activate();
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) { addTorque(rotation() * torque, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (isKinematic_ || !bodyInWorld_) return;
    const btVector3 f = toBt(force);
    // Bullet expects the point relative to the centre of mass, in world axes. A force of (0, 10,
    // 0) applied 1 unit along +x gives a torque of 10 about z.
    const btVector3 arm = toBt(position) - body_->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        body_->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        // Scaling by mass makes the linear part independent of it; the spin still depends on how
        // the mass is spread.
        body_->applyForce(f * mass_, arm);
        break;
    case ForceMode::Impulse:
        body_->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        body_->applyImpulse(f * mass_, arm);
        break;
    }
    body_->activate();
}

void Rigidbody::movePosition(Vec3 position) {
    // Only the latest request before a step counts, and position() keeps returning the old pose
    // until the step applies it.
    if (isKinematic_)
        pendingPosition_ = position;
    else
        setPosition(position);
}

void Rigidbody::moveRotation(Quat rotation) {
    if (isKinematic_)
        pendingRotation_ = math::normalized(rotation);
    else
        setRotation(rotation);
}

// For a body in the world this is Bullet's pose, so a transform edit shows up only after the next
// sync.
Vec3 Rigidbody::position() const { return bodyInWorld_ ? objectPosition() : transform().position(); }

Quat Rigidbody::rotation() const { return bodyInWorld_ ? objectRotation() : transform().rotation(); }

void Rigidbody::setPosition(Vec3 position) {
    // An older move request must not override this teleport in the next step.
    pendingPosition_.reset();
    transform().setPosition(position);
    if (!bodyInWorld_) return;
    placeBody(position, objectRotation(), true);
    // Marks the transform write above as already applied, so the next sync does not place the body
    // again.
    syncedStamp_ = transform().changeStamp();
    recordColliderStamps();
}

void Rigidbody::setRotation(Quat rotation) {
    rotation = math::normalized(rotation);
    pendingRotation_.reset();
    transform().setRotation(rotation);
    if (!bodyInWorld_) return;
    placeBody(objectPosition(), rotation, true);
    syncedStamp_ = transform().changeStamp();
    recordColliderStamps();
}

// ---- mass properties and sleep ---------------------------------------------

Vec3 Rigidbody::centerOfMass() const { return comOffset_; }

Vec3 Rigidbody::worldCenterOfMass() const {
    // Before the first build the offset is zero. No scale is applied in the fallback because the
    // offset is already in world lengths.
    return bodyInWorld_ ? fromBt(body_->getCenterOfMassPosition())
                        : transform().position() + transform().rotation() * comOffset_;
}

// A kinematic body reports its computed moments too, although Bullet is given zero mass for it.
Vec3 Rigidbody::inertiaTensor() const { return inertia_; }

Quat Rigidbody::inertiaTensorRotation() const { return comRotation_; }

// A body that merely wants to deactivate still counts as awake.
bool Rigidbody::isSleeping() const { return bodyInWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() {
    // Also resets Bullet's idle timer, so the body gets the full waiting time before it can sleep
    // again.
    if (!isKinematic_) body_->activate(true);
}

} // namespace engine
