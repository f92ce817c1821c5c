#pragma once

#include "objects/BallController.h"

// The Pixel player's ball: the Sky ball's rig, effects, sounds and sprint
// sections, steered in the physics step as the Water ball is, deciding its
// outcomes by surface tags, widening the view up to 105 at speed and rolling
// the visual ball by its spin.
class BallController_PixelBall : public BallController {
public:
    // Flattened travel and camera heading of the last yaw-follow step.
    const engine::Vec3& dirA = travelFlat_;
    const engine::Vec3& dirB = headingFlat_;
    // The camera rig's Euler angles saved as a sprint begins.
    engine::Vec3& quaternion = vector3;
    engine::Vec3 localDir{0.0f}; // the drag in the camera rig's frame
    engine::Vec3 worldDir{0.0f}; // the same in the world, flattened

    void lateUpdate() override {} // steering happens in the physics step
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

protected:
    bool inRun() const override;
    Touch touchOf(const engine::GameObject& other) const override;
    bool sparksOn(const engine::GameObject& other) const override;
    void steerStep(float dt) override;
    void widenView(float speed, float dt) const override;
    float cameraSettleRate() const override { return 5; }
    float rollAmount(float speed) const override;
    SprintForces sprintForces() const override;
};
