#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given full size in the object's local space.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    float innerRadius(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    Vec3 size_{1.0f};
};

} // namespace engine
