/*
 * Keeps a player rig usable across menu, play and previews: it looks up the parts, returns ball
 * and camera to the start pose, and drives the camera with tweens or small steps per call. findRig
 * fills the pointers the other rig methods depend on, so it has to run first; a method whose part
 * is null does nothing. The physical ball leads, and the visual ball under "Ball" is placed to
 * match it. Tween callbacks report back through the public flags.
 */
#include "level/GameRootRig.h"

#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/LoadMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "objects/BallController.h"
#include "ui/PanelOpener.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

} // namespace

// The lookups go by object name, so renaming one in the scene leaves its pointer null, along with
// whatever is looked up through it.
void GameRootRig::findRig() {
    engine::PhysicsWorld::current().setGravity({0, -19.62f, 0});
    CameraRoot = transform().find("CameraRoot");
    _camera = CameraRoot ? CameraRoot->child(0) : nullptr;
    _levelRoot = transform().find("LevelRoot");
    _playerRoot = transform().find("PlayerRoot");
    _playerBall = _playerRoot ? _playerRoot->find("Ball_Rg") : nullptr;
    _deadCollider = transform().find("DeadCollider");
}

engine::Transform* GameRootRig::ballHolder() const { return _playerRoot ? _playerRoot->find("Ball") : nullptr; }

engine::Rigidbody* GameRootRig::ballBody() const {
    return _playerBall ? _playerBall->gameObject().getComponent<engine::Rigidbody>() : nullptr;
}

void GameRootRig::skipToEnd() {
    if (_playerBall && _endObj) _playerBall->setPosition(_endObj->position());
}

void GameRootRig::resetBallPos() {
    if (!_playerBall) return;
    engine::Rigidbody* body = ballBody();
    if (body) {
        // The body is at rest and kinematic while it is moved, so the simulation does not act on
        // it halfway; it becomes dynamic again only after both balls are in place.
        body->setVelocity(Vec3(0.0f));
        body->setIsKinematic(true);
    }
    _playerBall->setPosition(_ballStartPos);
    _playerBall->setLocalEulerAngles(_ballStartRot);
    if (engine::Transform* ball = ballHolder()) {
        ball->setPosition(_ballStartPos);
        ball->setLocalEulerAngles(_ballStartRot);
    }
    if (body) body->setIsKinematic(false);
}

void GameRootRig::resetCameraPos() {
    if (!CameraRoot) return;
    CameraRoot->setPosition(_ballStartPos);
    CameraRoot->setLocalEulerAngles(_ballStartRot);
    if (_camera) {
        _camera->setLocalPosition(restingCameraPos());
        _camera->setLocalEulerAngles(cameraStartRot);
    }
}

void GameRootRig::startIdleShake() {
    if (!_camera) return;
    isCameraIdle = true;
    engine::Ref<GameRootRig> self(this);
    engine::tween::shakePosition(*_camera, 3, {0, 0.2f, 0}, 0, 0, true)
        .target(&_camera->gameObject())
        .onComplete([self] {
            // Clearing the flag lets idleCamera start the next shake, so the bobbing repeats.
            if (self) self->isCameraIdle = false;
        });
}

void GameRootRig::idleCamera(float dt) {
    if (!CameraRoot || !_playerBall) return;
    // The rig closes 3 * dt of the gap per call, about 5% at 60 calls a second, and slows as it
    // nears. Within 0.1 units it stops following and shakes instead; isCameraIdle keeps a second
    // shake from stacking on the first.
    if (math::distance(CameraRoot->position(), _playerBall->position()) >= 0.1f)
        CameraRoot->setPosition(math::lerp(CameraRoot->position(), _playerBall->position(), 3 * dt));
    else if (!isCameraIdle)
        startIdleShake();
}

void GameRootRig::reportProgress() {
    if (!_startObj || !_endObj || !_playerBall) return;
    // Both distances stay squared, so progress is not linear: with the start 10 units from the
    // goal and the ball 5 away, (100 - 25) / 100 gives 0.75. A ball further from the goal than the
    // start gives a negative value.
    const float s = math::sqrMagnitude(_startObj->position() - _endObj->position());
    const float b = math::sqrMagnitude(_playerBall->position() - _endObj->position());
    // A start sitting on the goal has no distance to cover.
    if (s > 0) EventMgr::Instance().Emit(EventName::updateGameProgress, (s - b) / s);
}

void GameRootRig::playWinEffect(Vec3 at) {
    engine::Transform* effect = Particle_Win ? Particle_Win->transform().child(0) : nullptr;
    if (!effect) return;
    effect->setPosition(at);
    if (auto* emitter = effect->gameObject().getComponent<engine::ParticleEmitter>()) emitter->play();
}

engine::GameObject* GameRootRig::placeCheckpoint(engine::Transform& anchor,
                                                 const std::shared_ptr<const engine::Template>& point,
                                                 const std::shared_ptr<const engine::Template>& skin,
                                                 engine::Ref<engine::GameObject>& shown) {
    engine::GameObject* made = engine::instantiate(point, &anchor);
    if (!made) return nullptr;
    // A skin that cannot be made leaves `shown` empty but still returns the checkpoint, so
    // placeCheckpoints attaches its component either way.
    if (engine::GameObject* copy = engine::instantiate(skin)) {
        copy->transform().setParent(&made->transform(), true);
        copy->transform().setLocalPosition({0, 1, 0});
        shown = copy;
    }
    return made;
}

void GameRootRig::swapSkin(const std::shared_ptr<const engine::Template>& skin) {
    if (_followBall) engine::destroy(_followBall.get());
    engine::Transform* ball = ballHolder();
    if (!ball) return;
    _followBall = engine::instantiate(skin, ball);
    if (!_playerBall) return;
    ball->setPosition(_playerBall->position());
    // The controller is linked to the holder, not to the model, so its link stays valid when a
    // later swap destroys the model.
    if (auto* controller = _playerBall->gameObject().getComponent<BallController>()) controller->_followBall = ball;
}

void GameRootRig::openBallPreview() {
    if (!CameraRoot || !_camera) return;
    engine::Ref<GameRootRig> self(this);
    // Running tweens are dropped first, or an older camera move would pull against this one.
    engine::tween::killAll();
    engine::tween::localMove(*_camera, {0, 0, -1.5f}, 0.5f);
    // The angles are added to the start rotation: a start yaw of 90 ends at 200. The flag is
    // raised only once the swing is over.
    engine::tween::rotate(*CameraRoot, Vec3(15, 110, 0) + _ballStartRot, 0.5f).onComplete([self] {
        if (self) self->isUpdateBall = true;
    });
}

void GameRootRig::openSkyPreview() {
    if (!CameraRoot || !_camera) return;
    engine::Ref<GameRootRig> self(this);
    engine::tween::killAll();
    engine::tween::localMove(*_camera, cameraSkyBoxPos, 0.5f);
    engine::tween::rotate(*CameraRoot, cameraBallRot + _ballStartRot, 0.5f).onComplete([self] {
        if (self) self->isUpdateSky = true;
    });
}

bool GameRootRig::openPanel(std::shared_ptr<const engine::Template> Game_UIPanel::*panel, const char* parentName,
                            const char* behaviour) {
    // The leading :: picks the free function; without it the member would call itself.
    return ::openPanel(panel, parentName, behaviour) != nullptr;
}

void GameRootRig::applySkyBox(decltype(&Game_SkyBox::Game_SkyBoxlist_Sky) list, int i) {
    const auto& boxes = LoadMgr::Instance().game_SkyBox;
    if (boxes && i >= 0 && i < static_cast<int>(((*boxes).*list).size()))
        engine::RenderSettings::get().skybox = ((*boxes).*list)[static_cast<size_t>(i)];
}
