#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (0 = X, 1 = Y, 2 = Z); height is the full
// length including both caps and never less than the diameter.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    float innerRadius(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    // Scaled radius and scaled full height.
    std::pair<float, float> scaledSize(Vec3 scale) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
