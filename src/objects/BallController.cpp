/*
 * Turns drags into motion of the physical ball and makes the camera and the visual ball follow it.
 * lateUpdate reads input and applies torque or force, fixedUpdate moves camera and model from the
 * resulting velocity, and the collision callbacks drive sounds, sparks and the end of a run.
 * SprintBool and SpinBool are the shared state: trigger zones clear them, both update methods
 * branch on them, and restoreNormalControl sets them again. Derived balls change the behaviour
 * through the protected virtual hooks.
 */
#include "objects/BallController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/AudionSoundMgr.h"
#include "core/CollisionName.h"
#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/LoadMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/physics/CameraClearance.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/tween/Tweens.h"
#include "objects/BallTuning.h"
#include "objects/GameSounds.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

// An effect instance keeps its emitter on its first child.
void playEffectAt(const engine::Ref<engine::GameObject>& effect, Vec3 position) {
    if (!effect) return;
    engine::Transform* child = effect->transform().child(0);
    if (!child) return;
    child->setPosition(position);
    if (auto* emitter = child->gameObject().getComponent<engine::ParticleEmitter>()) emitter->play();
}

// The pointer to member picks which effect of the catalog to make. Without a catalog the result is
// null, which playEffectAt accepts.
engine::GameObject* makeEffect(std::shared_ptr<const engine::Template> Game_Effect::*effect) {
    const auto& catalog = LoadMgr::Instance().game_Effect;
    return catalog ? engine::instantiate((*catalog).*effect) : nullptr;
}

bool isSurface(const engine::GameObject& other) {
    return other.compareTag(CollisionName::path) || other.compareTag(CollisionName::pipe);
}

} // namespace

// Not at enabling: the level controller sets the camera links right after
// attaching the ball, and the start-up looks for the camera through them.
void BallController::start() { startCoroutine(startUp()); }

// The body, the effects and the camera are ready before the wait; the input kind and the coin
// listener follow half a second later. Until then isEditorInput keeps its default, true.
engine::Task BallController::startUp() {
    _rigidbody = getComponent<engine::Rigidbody>();
    if (_rigidbody) _rigidbody->setMaxAngularVelocity(maxAngular);
    Particle_Collision = makeEffect(&Game_Effect::GameCollision);
    Particle_GetCoin = makeEffect(&Game_Effect::GameGetCion);
    if (_cameraRoot) camera = _cameraRoot->find("Camera3D");
    co_await engine::seconds(0.5f);
    isEditorInput = !engine::app().isMobile();
    EventMgr::Instance().AddListener(EventName::playGetCoinParticle,
                                     event_handler(this, &BallController::playGetCoinParticle));
    SprintBool = true;
    SpinBool = true;
}

engine::Camera* BallController::viewCamera() const {
    return camera ? camera->gameObject().getComponent<engine::Camera>() : nullptr;
}

void BallController::setFieldOfView(float degrees) const {
    if (engine::Camera* view = viewCamera()) view->setFieldOfView(degrees);
}

bool BallController::inRun() const { return Common::Instance().isGame; }

BallController::Touch BallController::touchOf(const engine::GameObject& other) const {
    // The Sky goal and dead zone are known by their object names.
    if (other.name() == CollisionName::winPoint) return Touch::Goal;
    if (other.name() == CollisionName::dead) return Touch::Dead;
    return Touch::Nothing;
}

bool BallController::sparksOn(const engine::GameObject& other) const {
    return isSurface(other) || other.compareTag(CollisionName::wall);
}

void BallController::widenView(float speed, float dt) const {
    engine::Camera* view = viewCamera();
    if (!view) return;
    // Each step covers a share of the way to 100 degrees. At speed 10 and dt 0.02 the share is
    // 0.06, so a view of 60 becomes 62.4; at speed 20 the larger factor gives 0.2 and a view of
    // 68. A resting ball leaves the view alone.
    const float k = speed >= 15 ? 0.5f : 0.3f;
    view->setFieldOfView(math::lerp(view->fieldOfView(), 100, math::clamp01(speed * dt * k)));
}

float BallController::rollAmount(float speed) const { return std::min(speed, 7.0f); }

BallController::SprintForces BallController::sprintForces() const {
    return {BallTuning::sprintPush, BallTuning::sprintPressDown, BallTuning::sprintExitPush};
}

float BallController::followShare(float headingError) {
    const float off = std::abs(headingError);
    // The share falls in a straight line from 1 at followAllUpTo to 0 at followNoneFrom, so
    // halfway between them it is 0.5. followNoneFrom has to be the larger of the two; equal values
    // would divide by zero.
    return math::clamp01((BallTuning::followNoneFrom - off) / (BallTuning::followNoneFrom - BallTuning::followAllUpTo));
}

// The camera is used without a check here, so the caller must make sure it is set.
void BallController::keepBallInSight() const {
    camera->setPosition(engine::clearCameraPosition(engine::PhysicsWorld::current(), transform().position(),
                                                    camera->position(), BallTuning::cameraProbeRadius));
}

void BallController::restoreNormalControl() {
    SpinBool = true;
    SprintBool = true;
    if (_rigidbody) _rigidbody->setUseGravity(true);
}

void BallController::lateUpdate() {
    if (!inRun() || !SprintBool || !_rigidbody || !_cameraRoot) return;
    const engine::Input& input = engine::input();
    const float dt = engine::time().deltaTime;
    const float x = input.getAxis("Mouse X");
    const float y = input.getAxis("Mouse Y");
    const Vec3 drag(x, 0, y);
    const float m = math::magnitude(drag);
    // The drag is read in the camera root's frame, so "up" on the screen means away from the
    // viewer wherever the camera has turned.
    const Vec3 d = _cameraRoot->transformDirection(math::normalized(drag));
    float X = math::clamp(x, -15, 15);
    float Y = math::clamp(y, -15, 15);

    if (isEditorInput) {
        if (!input.getMouseButton(0)) {
            // addIncrement is the strength of the drag, from 0 to 1. It fades over one second here
            // and over half a second on touch, so a short pause does not lose it all.
            addIncrement = std::max(addIncrement - dt, 0.0f);
            return;
        }
    } else if (input.touchCount() == 0 || input.getTouch(0).phase != engine::TouchPhase::Moved) {
        addIncrement = std::max(addIncrement - 2 * dt, 0.0f);
        return;
    }

    // For a backward drag while the ball rolls almost straight ahead, each frame takes a tenth off
    // the spin, so the reverse torque has less to overcome. `angle` comes from the last yaw-follow
    // step in fixedUpdate.
    if (Y < 0 && std::abs(angle) < 10) {
        const Vec3 w = _rigidbody->angularVelocity();
        _rigidbody->setAngularVelocity({0.9f * w.x, 0, 0.9f * w.z});
    }
    // Full strength is reached after a tenth of a second of dragging, for example in five frames
    // of 0.02 s.
    addIncrement = std::min(addIncrement + 10 * dt, 1.0f);

    // The vertical part is dropped, so a tilted camera cannot lift the ball or press it down.
    const Vec3 airPush(d.x, 0, d.z);
    if (isEditorInput) {
        if (!isGround) {
            _rigidbody->addForce(airPush * forceScale * std::min(m, 3.0f));
            return;
        }
        X *= addIncrement;
        Y *= addIncrement;
    } else {
        Y *= addIncrement;
        // X is reduced before the comparison below, so the reduced value decides. At full strength
        // a drag of (6, 4) gives X = 3.6 and keeps Y = 4, while (10, 4) gives X = 6 and halves Y
        // to 2.
        X = X * 0.6f * addIncrement;
        // Backward and mostly sideways drags push at half strength on a
        // touch screen, where a thumb drifts easily.
        if (!(Y > 0 && X < Y)) Y *= 0.5f;
        if (!isGround) {
            _rigidbody->addForce(airPush * forceScale * addIncrement);
            return;
        }
    }
    // Torque about the camera's forward axis rolls the ball sideways, and torque about its right
    // axis rolls it forward or back.
    _rigidbody->addTorque(-_cameraRoot->forward() * X * initial_torque);
    _rigidbody->addTorque(_cameraRoot->right() * Y * initial_torque);
}

// The order matters: steering comes first, then the camera root, the yaw and the wall check, and
// the visual ball last. The speed is read after steerStep, so a hook that sets the velocity is
// taken into account.
void BallController::fixedUpdate() {
    if (!inRun() || !_rigidbody || !_cameraRoot) return;
    const float dt = engine::time().deltaTime;
    if (SprintBool) steerStep(dt);
    const Vec3 v = _rigidbody->velocity();
    const float s = math::magnitude(v);

    widenView(s, dt);
    _cameraRoot->setPosition(math::lerp(_cameraRoot->position(), transform().position(), 10 * dt));
    if (camera)
        camera->setLocalPosition(math::lerp(camera->localPosition(), Common_PixelBall::Instance().cameraStartPos,
                                            cameraSettleRate() * dt));
    // onCollisionEnter compares this speed with the one after the impact to judge how hard the hit
    // was.
    lastMagnitude = s;

    // The speed test guards the division below, and a cleared SpinBool suspends the yaw-follow.
    if (s > 0 && SpinBool) {
        Vec3 h = v / s;
        h.y = 0;
        Vec3 f = math::normalized(_cameraRoot->forward());
        f.y = 0;
        travelFlat_ = h;
        headingFlat_ = f;
        angle = math::angle(h, f);
        // The cross product gives the angle its sign: with travel along +z and the heading turned
        // toward +x it is positive, and the yaw applied below is negative, back toward the travel.
        if (glm::dot(math::kUp, glm::cross(h, f)) < 0) angle = -angle;
        // The turn grows with speed and with heading error: speed 10, dt 0.02, an error of 30
        // degrees and a rate of 0.2 give 1.2 degrees, before followShare reduces it.
        const float turn = s * dt * std::abs(angle) * cameraRotaSpeed * followShare(angle);
        _cameraRoot->rotate({0, angle > 0 ? -turn : turn, 0});
    }
    // This comes after the settling and the yaw, since either could move the camera behind a wall
    // again.
    if (camera) keepBallInSight();

    if (!_followBall) return;
    _followBall->setPosition(transform().position());
    if (SprintBool) {
        if (_rigidbody->angularVelocity() != Vec3(0.0f)) {
            _followBall->setRotation(math::lookRotation(math::normalized(v)));
            // lookRotation discards the roll at each step, so the roll is accumulated in xRot and
            // put back on top of the new yaw. At speed 5 with rotSpeed 3 it gains 15 degrees: 350
            // becomes 365 and wraps to 5.
            xRot += rollAmount(s) * rotSpeed;
            while (xRot > 360) xRot -= 360;
            _followBall->setLocalEulerAngles({xRot, _followBall->localEulerAngles().y, 0});
        }
        return;
    }
    // Only a sprint gets this far. The ball is pushed along the camera at each step, with no input
    // from the player, because lateUpdate returns early while SprintBool is false.
    if (camera) {
        const SprintForces forces = sprintForces();
        _followBall->setRotation(math::fromToRotation(math::kRight, camera->right()));
        _rigidbody->addForce(camera->forward() * forces.push);
        _rigidbody->addForce(-camera->up() * forces.pressDown);
    }
    if (engine::Transform* spin = _followBall->child(0)) spin->rotate({100, 0, 0});
    // In a spiral the whole rig rolls by 3 degrees per step. This sits in the sprint branch, so a
    // "Rotate" zone rolls the camera only while a sprint is on.
    if (!SpinBool) _cameraRoot->rotate(Vec3(0, 0, -2) * 1.5f);
}

void BallController::onCollisionEnter(const engine::Collision& collision) {
    if (!inRun() || !collision.gameObject || !_rigidbody) return;
    const engine::GameObject& other = *collision.gameObject;
    const Touch touch = touchOf(other);
    if (touch == Touch::Goal) {
        AudionSoundMgr::Instance().stop_all_sounds();
        EventMgr::Instance().Emit(EventName::gameWin);
        setFieldOfView(100);
    } else if (touch == Touch::Dead) {
        // Sounds are stopped before the respawn sound is played; the other way round, it would be
        // cut off too.
        AudionSoundMgr::Instance().stop_all_sounds();
        EventMgr::Instance().Emit(EventName::ballDie);
        GameSounds::Play(&Game_AudioClip::respawnBall);
        setFieldOfView(100);
        restoreNormalControl();
    }
    const float speed = math::magnitude(_rigidbody->velocity());
    if (speed >= 10 && other.compareTag(CollisionName::obstacle)) GameSounds::Play(&Game_AudioClip::obstacle);
    // Lost speed counts, not speed itself: with hitVelocity 3, dropping from 8 to 4 sparks and
    // dropping from 8 to 6 does not. The contact list is checked because its first point is read
    // below.
    if (lastMagnitude - speed >= hitVelocity && sparksOn(other) && !collision.contacts.empty()) {
        GameSounds::Play(&Game_AudioClip::ballcollision);
        const Vec3 p = collision.contacts.front().point;
        // The effect is pulled 0.2 units from the contact toward the ball's centre, so it is not
        // buried in the surface.
        playEffectAt(Particle_Collision, p - 0.2f * math::normalized(p - transform().position()));
    }
}

void BallController::stopSlide(int& handle, bool& playing) {
    AudionSoundMgr& sounds = AudionSoundMgr::Instance();
    sounds.stop_sound(handle);
    sounds.change_soundvolume(handle, 1);
    handle = AudionSoundMgr::kNoSound;
    playing = false;
}

void BallController::onCollisionStay(const engine::Collision& collision) {
    if (!inRun() || !collision.gameObject || !_rigidbody) return;
    const engine::GameObject& other = *collision.gameObject;
    if (isSurface(other)) isGround = true;
    const Vec3 v = _rigidbody->velocity();
    const float hs = std::abs(v.x) + std::abs(v.z);
    // Too slow, or off the ground, ends both slide sounds. Their flags are then false, so the
    // negative volume computed below for speeds under 5 is not applied.
    if (hs < 5 || !isGround) {
        if (isPlayPipe) stopSlide(audioPipeIndex, isPlayPipe);
        if (isPlayGround) stopSlide(audioGroundIndex, isPlayGround);
    }
    // The volume rises from 0 at a horizontal speed of 5 to 1 at 15; a speed of 10 gives 0.5.
    const float volume = std::min((hs - 5) / 10, 1.0f);
    AudionSoundMgr& sounds = AudionSoundMgr::Instance();
    if (isPlayPipe && audioPipeIndex != AudionSoundMgr::kNoSound)
        sounds.change_soundvolume(audioPipeIndex, volume);
    if (isPlayGround && audioGroundIndex != AudionSoundMgr::kNoSound)
        sounds.change_soundvolume(audioGroundIndex, volume);
    if (hs >= 5 && isGround) {
        // The flag keeps the sound from being started again at each contact step.
        if (!isPlayPipe && other.compareTag(CollisionName::pipe)) {
            audioPipeIndex = GameSounds::Play(&Game_AudioClip::slidePipe, true);
            isPlayPipe = true;
        }
        if (!isPlayGround && other.compareTag(CollisionName::path)) {
            audioGroundIndex = GameSounds::Play(&Game_AudioClip::slidePath, true);
            isPlayGround = true;
        }
    }
}

// Leaving one surface clears isGround even if another is still touched; the next onCollisionStay
// on that one sets it again.
void BallController::onCollisionExit(const engine::Collision& collision) {
    if (!inRun() || !collision.gameObject) return;
    const engine::GameObject& other = *collision.gameObject;
    if (other.compareTag(CollisionName::pipe)) {
        isGround = false;
        if (isPlayPipe) stopSlide(audioPipeIndex, isPlayPipe);
    } else if (other.compareTag(CollisionName::path)) {
        isGround = false;
        if (isPlayGround) stopSlide(audioGroundIndex, isPlayGround);
    }
}

void BallController::onTriggerEnter(engine::Collider& other) {
    const engine::GameObject& zone = other.gameObject();
    if (zone.compareTag("Sprint")) {
        // The rotation is saved before a spiral can roll the rig, so "Ball_Stop" can turn the
        // camera back to it.
        if (_cameraRoot) vector3 = _cameraRoot->eulerAngles();
        SprintBool = false;
        if (_rigidbody) _rigidbody->setUseGravity(false);
    } else if (zone.compareTag("Rotate")) {
        SpinBool = false;
    } else if (zone.compareTag("Ball_Stop")) {
        restoreNormalControl();
        if (_cameraRoot)
            engine::tween::rotate(*_cameraRoot, vector3, 0.5f).target(&_cameraRoot->gameObject());
        if (camera && _rigidbody) _rigidbody->addForce(camera->forward() * sprintForces().exitPush);
    }
}

void BallController::playGetCoinParticle(const std::string&, const EventData& udata) {
    // An event that carries anything but a position is ignored.
    const Vec3* at = std::get_if<Vec3>(&udata);
    if (!at) return;
    // The position travels as the text the effect reads back, one decimal
    // per component.
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", at->x, at->y, at->z);
    playEffectAt(Particle_GetCoin, Common::StChangeV3(text));
}

void BallController::onDestroy() {
    // The effects were made without a parent, so they do not go away with the ball and have to be
    // destroyed here.
    if (Particle_Collision) engine::destroy(Particle_Collision.get());
    if (Particle_GetCoin) engine::destroy(Particle_GetCoin.get());
    // The bus may already be gone when the whole scene is torn down.
    if (auto* bus = engine::scene().findObjectOfType<EventMgr>(true))
        bus->RemoveListener(EventName::playGetCoinParticle,
                            event_handler(this, &BallController::playGetCoinParticle));
}
