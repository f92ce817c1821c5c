#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/coro/Task.h"
#include "engine/math/Math.h"
#include "objects/BallSizeChange_Water.h"

namespace engine {
class Rigidbody;
} // namespace engine

// The Water player's ball: drags, sampled once per physics step, become
// torque on the ground and force in the air; the visual ball copies the
// physical ball's pose; the follow camera turns toward the travel; surface
// tags decide wins and deaths; size changers shrink or grow it.
class BallController_Water : public BallSizeChange_Water {
public:
    float forceScale = 2000;
    float cameraRotaSpeed = 0.2f;
    float maxAngular = 50;
    float initial_torque = 1000;
    bool isGround = true;
    float hitVelocity = 1.5f;
    engine::Transform* _followBall = nullptr;
    engine::Transform* _cameraRoot = nullptr;
    engine::Transform* camera = nullptr;
    engine::Vec3 cameraStartPos{0, 1.5f, -3};
    engine::Rigidbody* _rigidbody = nullptr;
    bool isEditorInput = true;
    float lastMagnitude = 0;
    bool SpinBool = true;
    bool SprintBool = true;
    engine::Vec3 dirA{0.0f};
    engine::Vec3 dirB{0.0f};
    float angle = 0; // heading error, twice the geometric angle
    float addIncrement = 0;
    engine::Vec3 localDir{0.0f};
    engine::Vec3 worldDir{0.0f};
    engine::Vec3 quaternion{0.0f}; // camera-root Euler angles when a sprint begins
    int audioGroundIndex = 0;
    bool isPlayGround = false;

    // The looping slide sound starts at this much horizontal speed (|vx|+|vz|)
    // and stops below 5, so it never stops and restarts in one step.
    static constexpr float slideStartSpeed = 5;

    void gameUpdateBall(const std::string& type, engine::Vec3 pos) override;

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Task startUp();
    void steer(float dt);
    void stopSlide();
    void endSprint();
};
