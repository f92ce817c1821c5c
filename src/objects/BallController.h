#pragma once

#include <string>

#include "core/event_handler.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/coro/Task.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Rigidbody;
} // namespace engine

// The Sky player's ball: drags become torque on the ground and force in the
// air; the follow camera trails it, turns toward its travel while it rolls
// forward or across, and stays on its side of walls; the visual ball is
// glued to it and rolled; sprint sections push it along the camera; touching
// the goal floor or the dead zone ends the run through the bus.
class BallController : public engine::Component {
public:
    float forceScale = 3000;
    float cameraRotaSpeed = 0.2f;
    float maxAngular = 50;
    float initial_torque = 1000;
    bool isGround = true;
    float hitVelocity = 3;
    float rotSpeed = 3;
    float xRot = 0;
    engine::Transform* _followBall = nullptr;
    engine::Transform* _cameraRoot = nullptr;
    engine::Transform* camera = nullptr;
    engine::Rigidbody* _rigidbody = nullptr;
    bool isEditorInput = true;
    float lastMagnitude = 0;
    engine::Ref<engine::GameObject> Particle_Collision;
    engine::Ref<engine::GameObject> Particle_GetCoin;
    bool SpinBool = true;
    bool SprintBool = true;
    engine::Vec3 vector3{0.0f};
    float angle = 0;
    float addIncrement = 0;
    int audioPipeIndex = 0;
    int audioGroundIndex = 0;
    bool isPlayPipe = false;
    bool isPlayGround = false;

    // Out of any sprint or spiral: gravity on, steering on, the camera
    // following. A death or a restart ends one that is under way.
    void restoreNormalControl();

    void start() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

protected:
    enum class Touch { Nothing, Goal, Dead };
    struct SprintForces {
        float push;      // along the camera, every physics step
        float pressDown; // toward the camera's down, every physics step
        float exitPush;  // along the camera, once, at "Ball_Stop"
    };

    // Whether a run of this ball's mode is in progress.
    virtual bool inRun() const;
    // What touching `other` means for the run.
    virtual Touch touchOf(const engine::GameObject& other) const;
    // Hard impacts on these surfaces sound and spark.
    virtual bool sparksOn(const engine::GameObject& other) const;
    // Steering that runs inside the physics step, before the camera work.
    virtual void steerStep(float) {}
    // The field of view eases wider with speed.
    virtual void widenView(float speed, float dt) const;
    // How fast the camera settles on its resting offset (per second).
    virtual float cameraSettleRate() const { return 10; }
    // The share of the yaw-follow's turn taken at this heading error: all
    // of it while the ball rolls forward or across, none once it rolls back
    // toward the camera (a bounce, a pull toward the player), so the view
    // stays on the track ahead and the player sees the ball come back.
    static float followShare(float headingError);
    // How far the visual ball rolls per physics step, before rotSpeed.
    virtual float rollAmount(float speed) const;
    virtual SprintForces sprintForces() const;

    // Travel and camera heading, flattened, at the last yaw-follow step.
    engine::Vec3 travelFlat_{0.0f};
    engine::Vec3 headingFlat_{0.0f};

private:
    engine::Task startUp();
    void playGetCoinParticle(const std::string& event_name, const EventData& udata);
    engine::Camera* viewCamera() const;
    // The camera stands on the ball's side of any wall or floor between them.
    void keepBallInSight() const;
    void setFieldOfView(float degrees) const;
    void stopSlide(int& handle, bool& playing);
};
