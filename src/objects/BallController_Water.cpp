/*
 * Drives the Water ball through its physics step, contacts, trigger zones and size change. Two
 * flags pick the mode, both true in ordinary play: SprintBool goes false inside a sprint,
 * replacing steering with constant forces, and SpinBool goes false in a rotate zone, stopping the
 * camera's yaw follow. Contacts set isGround, which steering reads to choose torque or force, and
 * compare the present speed with the lastMagnitude stored by fixedUpdate. Wins, deaths and skin
 * changes leave as events. The isGame flag gates the physics step and collision handlers, but not
 * the triggers.
 */
#include "objects/BallController_Water.h"

#include <algorithm>
#include <cmath>

#include "core/AudionSoundMgr.h"
#include "core/CollisionName_Water.h"
#include "core/Common_Water.h"
#include "core/EventMgr.h"
#include "core/EventName_Water.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "objects/BallTuning.h"
#include "objects/GameSounds.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

constexpr float kSprintPush = 30000;     // N along the camera, every physics step
constexpr float kSprintPressDown = 50000; // N toward the camera's down, every physics step
constexpr float kSprintExitPush = 500000; // N along the camera, once, at "Ball_Stop"

bool isDead(const engine::GameObject& other) {
    return other.compareTag(CollisionName_Water::dead_Panel) || other.compareTag(CollisionName_Water::dead_Obstacle);
}

bool isHittable(const engine::GameObject& other) {
    return other.compareTag(CollisionName_Water::path) || other.compareTag(CollisionName_Water::pipe) ||
           other.compareTag(CollisionName_Water::wall) || other.compareTag(CollisionName_Water::obstacle);
}

} // namespace

// Not at enabling: the level controller sets the camera links right after
// attaching the ball, and the start-up looks for the camera through them.
void BallController_Water::start() { startCoroutine(startUp()); }

engine::Task BallController_Water::startUp() {
    _rigidbody = getComponent<engine::Rigidbody>();
    if (_rigidbody) _rigidbody->setMaxAngularVelocity(maxAngular);
    if (_cameraRoot) camera = _cameraRoot->find("Camera3D");
    cameraStartPos = {0, 1.5f, -3};
    if (camera) camera->setLocalPosition(cameraStartPos);
    co_await engine::seconds(0.5f);
    // Until the half-second wait ends, isEditorInput keeps its default of true, so drags are read
    // from the mouse at first even on a phone.
    isEditorInput = !engine::app().isMobile();
}

void BallController_Water::fixedUpdate() {
    if (!Common_Water::Instance().isGame || !_rigidbody || !_cameraRoot) return;
    const float dt = engine::time().deltaTime;
    if (SprintBool) {
        steer(dt);
    } else if (camera) {
        // The spin goes to the child because the angles of _followBall itself are overwritten by
        // the ball's further down.
        if (engine::Transform* spin = _followBall ? _followBall->child(0) : nullptr) spin->rotate({100, 0, 0});
        _rigidbody->addForce(camera->forward() * kSprintPush);
        _rigidbody->addForce(-camera->up() * kSprintPressDown);
        // Rolls the rig by 2.4 degrees a step; the push and press above turn with it, since they
        // use the camera's axes.
        if (!SpinBool) _cameraRoot->rotate(Vec3(0, 0, -2) * 1.2f);
    }
    if (_followBall) {
        _followBall->setPosition(transform().position());
        _followBall->setLocalEulerAngles(transform().localEulerAngles());
    }
    // At a 0.02 s step the share is 0.2, so the rig closes a fifth of its remaining gap each step.
    _cameraRoot->setPosition(math::lerp(_cameraRoot->position(), transform().position(), 10 * dt));
    if (camera) camera->setLocalPosition(math::lerp(camera->localPosition(), cameraStartPos, 10 * dt));
    const Vec3 v = _rigidbody->velocity();
    const float s = math::magnitude(v);
    lastMagnitude = s;
    if (s > 0 && SpinBool) {
        dirA = v / s;
        dirA.y = 0;
        dirA = math::normalized(dirA);
        dirB = math::normalized(_cameraRoot->forward());
        dirB.y = 0;
        dirB = math::normalized(dirB);
        // A camera 30 degrees off the travel stores 60; at speed 10, a 0.02 s step and the default
        // cameraRotaSpeed that turns the rig 10 * 0.02 * 60 * 0.2 = 2.4 degrees, against the sign
        // of angle so the gap closes.
        angle = 2 * math::angle(dirA, dirB);
        if (glm::dot(math::kUp, glm::cross(dirA, dirB)) < 0) angle = -angle;
        const float turn = s * dt * std::abs(angle) * cameraRotaSpeed;
        _cameraRoot->rotate({0, angle > 0 ? -turn : turn, 0});
    }
}

void BallController_Water::steer(float dt) {
    const engine::Input& input = engine::input();
    float x = input.getAxis("Mouse X");
    float y = input.getAxis("Mouse Y");
    localDir = math::normalized(Vec3(x, 0, y));
    worldDir = _cameraRoot->transformDirection(localDir);
    worldDir.y = 0;
    x = math::clamp(x, -10, 10);
    y = math::clamp(y, -15, 15);
    const bool dragging = isEditorInput ? input.getMouseButton(0)
                                        : input.touchCount() > 0 &&
                                              input.getTouch(0).phase == engine::TouchPhase::Moved;
    if (!dragging) {
        addIncrement = std::max(addIncrement - 2 * dt, 0.0f);
        return;
    }
    // As angle is doubled, this means the camera looks within 5 degrees of the travel. A backward
    // drag then brakes, cutting X and Z spin by a tenth per step before the torque below is added.
    if (y < 0 && std::abs(angle) < 10) {
        const Vec3 w = _rigidbody->angularVelocity();
        _rigidbody->setAngularVelocity({0.9f * w.x, 0, 0.9f * w.z});
    }
    addIncrement = std::min(addIncrement + 10 * dt, 1.0f);
    x = x * 0.6f * addIncrement;
    y = y * addIncrement;
    // Backward and mostly sideways drags push at half strength: a drifting
    // thumb or hand should not throw the ball off the boards.
    if (!(y > 0 && x < y)) y *= 0.5f;
    // On the ground x rolls the ball sideways about the camera's forward axis and y rolls it ahead
    // or back about its right axis. In the air the drag's length no longer counts, only its
    // direction and addIncrement.
    if (isGround) {
        _rigidbody->addTorque(-_cameraRoot->forward() * x * initial_torque);
        _rigidbody->addTorque(_cameraRoot->right() * y * initial_torque);
    } else {
        _rigidbody->addForce(worldDir * forceScale * addIncrement);
    }
}

// Returns both flags and gravity to ordinary rolling. It is reached from any death as well as from
// the exit zone, so it must stay harmless when no sprint is on.
void BallController_Water::endSprint() {
    SprintBool = true;
    SpinBool = true;
    if (_rigidbody) _rigidbody->setUseGravity(true);
}

void BallController_Water::onCollisionEnter(const engine::Collision& collision) {
    if (!Common_Water::Instance().isGame || !collision.gameObject || !_rigidbody) return;
    const engine::GameObject& other = *collision.gameObject;
    if (other.compareTag(CollisionName_Water::winPoint)) {
        AudionSoundMgr::Instance().stop_all_sounds();
        EventMgr::Instance().Emit(EventName_Water::gameWin);
    } else if (isDead(other)) {
        AudionSoundMgr::Instance().stop_all_sounds();
        // A death inside a sprint tube must not respawn a sprinting ball.
        endSprint();
        EventMgr::Instance().Emit(EventName_Water::ballDie, other.tag());
    } else if (isHittable(other) && lastMagnitude - math::magnitude(_rigidbody->velocity()) >= hitVelocity) {
        // With hitVelocity at 1.5, a drop in speed from 8 to 6 sounds and a drop from 8 to 7 does
        // not.
        GameSounds::Play(&Game_AudioClip::obstacle_water);
    }
}

void BallController_Water::stopSlide() {
    AudionSoundMgr& sounds = AudionSoundMgr::Instance();
    // The stop and the volume reset both need the handle, so it is cleared after them.
    sounds.stop_sound(audioGroundIndex);
    sounds.change_soundvolume(audioGroundIndex, 1);
    audioGroundIndex = AudionSoundMgr::kNoSound;
    isPlayGround = false;
}

void BallController_Water::onCollisionStay(const engine::Collision& collision) {
    if (!Common_Water::Instance().isGame || !collision.gameObject || !_rigidbody) return;
    const engine::GameObject& other = *collision.gameObject;
    const bool onPath = other.compareTag(CollisionName_Water::path);
    if (onPath || other.compareTag(CollisionName_Water::pipe)) isGround = true;
    const Vec3 v = _rigidbody->velocity();
    const float hs = std::abs(v.x) + std::abs(v.z);
    if (hs < 5 || !isGround) {
        if (isPlayGround) stopSlide();
    } else if (isPlayGround && audioGroundIndex != AudionSoundMgr::kNoSound) {
        AudionSoundMgr::Instance().change_soundvolume(audioGroundIndex, std::min(hs / 10, 1.0f));
    }
    if (isGround && !isPlayGround && onPath && hs >= slideStartSpeed) {
        audioGroundIndex = GameSounds::Play(&Game_AudioClip::slidePath, true);
        // Set even when Play returned kNoSound, so a missing clip is not requested again every
        // step.
        isPlayGround = true;
    }
}

void BallController_Water::onCollisionExit(const engine::Collision& collision) {
    if (!Common_Water::Instance().isGame || !collision.gameObject) return;
    const engine::GameObject& other = *collision.gameObject;
    if (other.compareTag(CollisionName_Water::pipe)) {
        // The slide sound is left alone here; if no path or pipe contact sets isGround again, the
        // next lasting contact of another kind stops it.
        isGround = false;
    } else if (other.compareTag(CollisionName_Water::path)) {
        isGround = false;
        if (isPlayGround) stopSlide();
    }
}

void BallController_Water::onTriggerEnter(engine::Collider& other) {
    const engine::GameObject& zone = other.gameObject();
    if (zone.compareTag("Sprint")) {
        // Saved before the rig is rolled in the sprint, so Ball_Stop can tween back to this pose.
        if (_cameraRoot) quaternion = _cameraRoot->eulerAngles();
        SprintBool = false;
        if (_rigidbody) _rigidbody->setUseGravity(false);
    } else if (zone.compareTag("Rotate")) {
        SpinBool = false;
    } else if (zone.compareTag("Ball_Stop")) {
        endSprint();
        if (_cameraRoot) engine::tween::rotate(*_cameraRoot, quaternion, 0.5f).target(&_cameraRoot->gameObject());
        if (camera && _rigidbody) _rigidbody->addForce(camera->forward() * kSprintExitPush);
    }
}

void BallController_Water::gameUpdateBall(const std::string& type, Vec3 pos) {
    if (!_rigidbody) _rigidbody = getComponent<engine::Rigidbody>();
    if (!_rigidbody) return;
    // Kinematic for the whole sequence, so forces and gravity do not disturb the tweens.
    _rigidbody->setIsKinematic(true);
    engine::Ref<BallController_Water> self(this);
    engine::Transform& ball = transform();
    // Every step is a tween on the ball or its visual, so leaving the level
    // (which kills the rig's tweens) stops the change where it stands.
    engine::tween::move(ball, {pos.x, ball.position().y, pos.z}, 0.5f)
        .target(&gameObject())
        .onComplete([self, type] {
            if (!self || !self->_followBall) return;
            // Clearing isGame halts fixedUpdate, which would otherwise snap the visual back onto
            // the ball each step while it sinks.
            Common_Water::Instance().isGame = false;
            engine::Transform& visual = *self->_followBall;
            engine::tween::localMoveY(visual, self->transform().localPosition().y - 1, 0.5f)
                .target(&visual.gameObject())
                .onComplete([self, type] {
                    if (!self || !self->_followBall) return;
                    EventMgr::Instance().Emit(EventName_Water::gameUpdateBall, type);
                    // Fetched anew, since a listener of the event above may have changed
                    // _followBall.
                    engine::Transform& shown = *self->_followBall;
                    engine::tween::move(shown, self->transform().position(), 0.5f)
                        .target(&shown.gameObject())
                        .onComplete([self] {
                            if (!self) return;
                            if (self->_rigidbody) self->_rigidbody->setIsKinematic(false);
                            Common_Water::Instance().isGame = true;
                        });
                });
        });
}
