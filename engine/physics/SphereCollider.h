#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere scaled by the largest component of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    float innerRadius(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    float scaledRadius(Vec3 scale) const;

    float radius_ = 0.5f;
};

} // namespace engine
