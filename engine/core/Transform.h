#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// Placement of a scene object: local values relative to the parent, world
// values derived on demand and cached until something above changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat r);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    void setEulerAngles(Vec3 degrees) { setRotation(math::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 p) const { return math::transformPoint(localToWorldMatrix(), p); }
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(Vec3 v) const { return math::transformVector(localToWorldMatrix(), v); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 target, Vec3 worldUp = math::kUp);

    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parents; with worldPositionStays the world placement is kept,
    // otherwise the local values are kept. A cycle is refused.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Child by position, or null when out of range.
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Walks child names: "PointRoot/StartPoint". Inactive children count.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Transform& other) const;

    // Grows whenever this transform's world placement may have changed;
    // lets the physics sync skip bodies that did not move. Inline: the sync
    // asks it of every collider every step.
    std::uint64_t changeStamp() const {
        std::uint64_t s = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) s = s < t->stamp_ ? t->stamp_ : s;
        return s;
    }

private:
    void markDirty();
    void markSubtreeDirty();
    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t stamp_ = 1;
};

} // namespace engine
