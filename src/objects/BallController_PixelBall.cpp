/*
 * Steers the Pixel ball and classifies what it touches, as overrides on the shared BallController.
 * Drag input in steerStep becomes torque while isGround holds and a push through the air
 * otherwise, both scaled by addIncrement, which carries over from step to step. The physics and
 * collision overrides add a test spin and a log line around the base handlers, which run either
 * way. View width follows speed, while the roll amount follows spin.
 */
#include "objects/BallController_PixelBall.h"

#include <algorithm>
#include <cmath>

#include "core/CollisionName_PixelBall.h"
#include "core/Common_PixelBall.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "objects/PixelBallTuning.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

bool isDeadSurface(const engine::GameObject& other) {
    return other.compareTag(CollisionName_PixelBall::dead_Panel) || other.compareTag("DeadCollider");
}

} // namespace

bool BallController_PixelBall::inRun() const { return Common_PixelBall::Instance().isGame; }

BallController_PixelBall::Touch BallController_PixelBall::touchOf(const engine::GameObject& other) const {
    if (other.compareTag(CollisionName_PixelBall::winPoint)) return Touch::Goal;
    if (isDeadSurface(other)) return Touch::Dead;
    return Touch::Nothing;
}

bool BallController_PixelBall::sparksOn(const engine::GameObject& other) const {
    return other.compareTag(CollisionName_PixelBall::path) || other.compareTag(CollisionName_PixelBall::pipe);
}

// Needs both the body and the camera rig. The direction for air steering is taken from the raw
// drag before the clamps, so the clamps bound only the torque.
void BallController_PixelBall::steerStep(float dt) {
    if (!_rigidbody || !_cameraRoot) return;
    const engine::Input& input = engine::input();
    float x = input.getAxis("Mouse X");
    float y = input.getAxis("Mouse Y");
    localDir = math::normalized(Vec3(x, 0, y));
    worldDir = _cameraRoot->transformDirection(localDir);
    worldDir.y = 0;
    x = math::clamp(x, -10, 10);
    y = math::clamp(y, -15, 15);

    const bool dragging = isEditorInput ? input.getMouseButton(0)
                                        : input.touchCount() > 0 && input.getTouch(0).phase == engine::TouchPhase::Moved;
    if (!dragging) {
        // Strength builds from 0 to 1 in a tenth of a second of dragging and drains in half a
        // second without it.
        addIncrement = std::max(addIncrement - 2 * dt, 0.0f);
        return;
    }
    // Pulling back while the heading error is small brakes the ball: each step keeps 0.9 of its
    // spin about X and Z and drops the spin about Y.
    if (y < 0 && std::abs(angle) < 10) {
        const Vec3 w = _rigidbody->angularVelocity();
        _rigidbody->setAngularVelocity({0.9f * w.x, 0, 0.9f * w.z});
    }
    addIncrement = std::min(addIncrement + 10 * dt, 1.0f);
    x = x * 0.6f * addIncrement;
    y = y * addIncrement;
    if (!(y > 0 && x < y)) y *= 0.5f;
    if (isGround) {
        _rigidbody->addTorque(-_cameraRoot->forward() * x * initial_torque);
        _rigidbody->addTorque(_cameraRoot->right() * y * initial_torque);
    } else {
        _rigidbody->addForce(worldDir * forceScale * addIncrement);
    }
}

void BallController_PixelBall::widenView(float speed, float dt) const {
    engine::Camera* view = camera ? camera->gameObject().getComponent<engine::Camera>() : nullptr;
    if (!view) return;
    const bool fast = speed >= 15;
    // The lerp share grows with speed: 20 for 0.02 s gives 20 * 0.02 * 0.5 = 0.2, so a view of 100
    // widens to 101 in that step.
    view->setFieldOfView(
        math::lerp(view->fieldOfView(), fast ? 105.0f : 100.0f, math::clamp01(speed * dt * (fast ? 0.5f : 0.3f))));
}

// A ball that slides without spinning does not roll.
float BallController_PixelBall::rollAmount(float) const {
    return std::min(math::magnitude(_rigidbody->angularVelocity()), 7.0f);
}

BallController_PixelBall::SprintForces BallController_PixelBall::sprintForces() const {
    return {PixelBallTuning::sprintPush, PixelBallTuning::sprintPressDown, PixelBallTuning::sprintExitPush};
}

void BallController_PixelBall::fixedUpdate() {
    BallController::fixedUpdate();
    // A developer's test key: the visual ball spins on the spot. (A steers
    // left in the shipped game.)
    if (!engine::app().developmentMode || !inRun() || !_followBall || !engine::input().getKey('a')) return;
    // Adds 100 degrees per physics step to the child, leaving the rotation of _followBall itself
    // alone.
    if (engine::Transform* spin = _followBall->child(0)) spin->rotate({100, 0, 0});
}

void BallController_PixelBall::onCollisionEnter(const engine::Collision& collision) {
    if (inRun() && collision.gameObject && isDeadSurface(*collision.gameObject))
        engine::Log::info("Dead...........DeadPanelName: " + collision.gameObject->name());
    BallController::onCollisionEnter(collision);
}
