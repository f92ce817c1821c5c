/*
 * Keeps a placement relative to the parent and works out the world matrix only when it is asked
 * for. Changes to the local values or the parent end in markDirty, which flags the whole subtree;
 * localToWorldMatrix later rebuilds flagged matrices from the top of the chain down. World setters
 * convert into the parent's space and hand over to the local setters. Both sides of a parent link
 * are changed together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
std::uint64_t nextStamp = 1;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(Quat r) {
    // Normalized because rotate() multiplies onto the stored value again and again, and rounding
    // would pull it away from unit length.
    localRotation_ = math::normalized(r);
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = math::trs(localPosition_, localRotation_, localScale_);
        // The recursion brings the parent up to date first, so a clean transform has no dirty
        // ancestor; markSubtreeDirty relies on that to stop early.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::inverseTransformPoint(Vec3 p) const { return math::transformPoint(worldToLocalMatrix(), p); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    Quat r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r = t->localRotation_ * r;
    return r;
}

// A per-axis product that ignores the rotations between levels, so it is only approximate where a
// rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat r) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::setPositionAndRotation(Vec3 p, Quat r) {
    setPosition(p);
    setRotation(r);
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = math::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = math::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays.
    if (math::sqrMagnitude(dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // isChildOf counts a transform as its own child, so this refuses self-parenting as well as a
    // cycle, and changes nothing.
    if (newParent && newParent->isChildOf(*this)) return;
    // The world placement is worked out only when it is to be kept.
    Vec3 worldPos(0.0f), worldScale(1.0f);
    Quat worldRot(1, 0, 0, 0);
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    detachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    GameObject::hierarchyChanged();
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(worldPos);
            localRotation_ = math::normalized(glm::inverse(parent_->rotation()) * worldRot);
            Vec3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes 3; an axis the parent flattens
            // to 0 gets 0 instead of a division by zero.
            localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    markDirty();
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this)); // each child is listed once
    parent_ = nullptr;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The range is that of the list after the removal. Moving A to 1 in A, B, C leaves B, C and
    // gives B, A, C; setAsLastSibling passes 3 there, which is cut to 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::setAsLastSibling() {
    if (parent_) setSiblingIndex(parent_->childCount());
}

void Transform::markDirty() {
    // Taken even when the matrix is already dirty, so two moves with no read between them still
    // leave different stamps.
    stamp_ = ++nextStamp;
    // Children keep their own stamps; changeStamp() reads up the chain.
    dirty_ = true;
    for (Transform* c : children_) c->markSubtreeDirty();
}

void Transform::markSubtreeDirty() {
    if (dirty_) return; // a dirty transform's subtree is dirty already
    dirty_ = true;
    for (Transform* c : children_) c->markSubtreeDirty();
}

} // namespace engine

namespace engine {

// Goes down one name per step and takes the first child that has it, without backing up: if the
// first of two children named "a" has no "b", "a/b" gives null even when the second has one. An
// empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

} // namespace engine
