#include "level/GameRootCtrl.h"

#include <memory>

#include "core/AttachByName.h"
#include "core/Common.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "objects/BallController.h"
#include "objects/BallSkins.h"
#include "objects/ResetBall.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

// Level indices wrap both ways, so pass counts below 1 still name a level.
int levelIndex(int passCount, int offset) {
    const int n = Common::Instance().maxLevelNum;
    const long long i = (static_cast<long long>(passCount) + offset) % n;
    return static_cast<int>(i < 0 ? i + n : i);
}

engine::GameObject* makeLevel(int index, engine::Transform* parent) {
    return engine::instantiate(LoadMgr::Instance().Sky_Res_Load(index), parent);
}

engine::Transform* startPointOf(const engine::Ref<engine::GameObject>& level) {
    return level ? level->transform().find("PointRoot/StartPoint") : nullptr;
}

// False when the catalog has no such panel (or no parent to open it under).
bool openPanel(std::shared_ptr<const engine::Template> Game_UIPanel::*panel, const char* parentName,
               const char* behaviour) {
    const auto& panels = LoadMgr::Instance().game_UIPanel;
    engine::GameObject* parent = engine::scene().find(parentName);
    if (!panels || !((*panels).*panel) || !parent) return false;
    engine::GameObject* opened = engine::instantiate((*panels).*panel, &parent->transform());
    if (opened) attachByName(*opened, behaviour);
    return opened != nullptr;
}

} // namespace

void GameRootCtrl::SkipLevel() {
    engine::GameObject* root = engine::scene().find("sky_GameRoot(Clone)");
    if (GameRootCtrl* ctrl = root ? root->getComponent<GameRootCtrl>() : nullptr) ctrl->skipToEnd();
}

void GameRootCtrl::skipToEnd() {
    if (_playerBall && _endObj) _playerBall->setPosition(_endObj->position());
}

void GameRootCtrl::awake() {
    engine::PhysicsWorld::current().setGravity({0, -19.62f, 0});
    CameraRoot = transform().find("CameraRoot");
    _camera = CameraRoot ? CameraRoot->child(0) : nullptr;
    _levelRoot = transform().find("LevelRoot");
    _playerRoot = transform().find("PlayerRoot");
    _playerBall = _playerRoot ? _playerRoot->find("Ball_Rg") : nullptr;
    _deadCollider = transform().find("DeadCollider");
    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(EventName::updateSkyBox, event_handler(this, &GameRootCtrl::updateSkyBox));
    bus.AddListener(EventName::updateBall, event_handler(this, &GameRootCtrl::updateBall));
    bus.AddListener(EventName::addLevelReset, event_handler(this, &GameRootCtrl::addLevelReset));
    bus.AddListener(EventName::ballDie, event_handler(this, &GameRootCtrl::ballDie));
    bus.AddListener(EventName::gameRestarte, event_handler(this, &GameRootCtrl::gameRestarte));
    bus.AddListener(EventName::gameWin, event_handler(this, &GameRootCtrl::gameWin));
}

void GameRootCtrl::onEnable() {
    if (created_) return;
    created_ = true;
    updateSkyBox(EventName::updateSkyBox, PlayerDataMgr::Instance().Nowgameskybox_Sky);
    createLevel();
    createBall();
    CreateParticle();
}

void GameRootCtrl::createLevel() {
    const int p = PlayerDataMgr::Instance().Gamepass_Sky;
    if (p > 1) _lastLevel = makeLevel(levelIndex(p, -2), _levelRoot);
    _curLevel = makeLevel(levelIndex(p, -1), _levelRoot);
    _nextLevel = makeLevel(levelIndex(p, 0), _levelRoot);
    updatePos();
}

void GameRootCtrl::createBall() {
    if (!_playerRoot || !_playerBall) return;
    engine::Transform* ball = _playerRoot->find("Ball");
    if (!ball) return;
    _followBall = engine::instantiate(BallSkins::Sky(PlayerDataMgr::Instance().NowplayerSkin_Sky), ball);
    auto* controller = _playerBall->gameObject().addComponent<BallController>();
    ball->setPosition(_playerBall->position());
    controller->_followBall = ball;
    controller->_cameraRoot = CameraRoot;
    resetBallPos();
    resetCameraPos();
    holdBall(true);
}

void GameRootCtrl::CreateParticle() {
    if (const auto& effects = LoadMgr::Instance().game_Effect)
        Particle_Win = engine::instantiate(effects->GameWin);
}

void GameRootCtrl::updatePos() {
    isCameraIdle = false;
    _startObj = startPointOf(_curLevel);
    _endObj = startPointOf(_nextLevel);
    if (!_startObj) return;
    if (engine::Transform* gate = _startObj->find("GateFloor"))
        if (auto* floor = gate->gameObject().getComponent<engine::BoxCollider>()) floor->setIsTrigger(true);
    _ballStartPos = _startObj->position() + 5.0f * _startObj->forward() + Vec3(0, 0.5f, 0);
    _ballStartRot = _startObj->localEulerAngles();
    if (_deadCollider) _deadCollider->setPosition(_startObj->position() - Vec3(0, 50, 0));
}

void GameRootCtrl::resetBallPos() {
    if (!_playerBall) return;
    auto* body = _playerBall->gameObject().getComponent<engine::Rigidbody>();
    if (body) {
        body->setVelocity(Vec3(0.0f));
        body->setIsKinematic(true);
    }
    _playerBall->setPosition(_ballStartPos);
    _playerBall->setLocalEulerAngles(_ballStartRot);
    if (engine::Transform* ball = _playerRoot->find("Ball")) {
        ball->setPosition(_ballStartPos);
        ball->setLocalEulerAngles(_ballStartRot);
    }
    if (body) body->setIsKinematic(false);
}

// Between runs the ball waits at its start, where the track may slope:
// held, it takes no pickups and stays under the visual ball, which only a
// run keeps glued to it.
void GameRootCtrl::holdBall(bool held) {
    auto* body = _playerBall ? _playerBall->gameObject().getComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    body->setVelocity(Vec3(0.0f));
    body->setAngularVelocity(Vec3(0.0f));
    body->setIsKinematic(held);
}

void GameRootCtrl::resetCameraPos() {
    if (!CameraRoot) return;
    CameraRoot->setPosition(_ballStartPos);
    CameraRoot->setLocalEulerAngles(_ballStartRot);
    if (_camera) {
        _camera->setLocalPosition(cameraStartPos);
        _camera->setLocalEulerAngles(cameraStartRot);
    }
}

void GameRootCtrl::startIdleShake() {
    if (!_camera) return;
    isCameraIdle = true;
    engine::Ref<GameRootCtrl> self(this);
    engine::tween::shakePosition(*_camera, 3, {0, 0.2f, 0}, 0, 0, true)
        .target(&_camera->gameObject())
        .onComplete([self] {
            if (self) self->isCameraIdle = false;
        });
}

void GameRootCtrl::update() {
    const Common& play = Common::Instance();
    const float dt = engine::time().deltaTime;
    if (!play.isGame && play.isIdle && CameraRoot && _playerBall) {
        if (math::distance(CameraRoot->position(), _playerBall->position()) >= 0.1f)
            CameraRoot->setPosition(math::lerp(CameraRoot->position(), _playerBall->position(), 3 * dt));
        else if (!isCameraIdle)
            startIdleShake();
    }
    if (!play.isGame && isUpdateSky && CameraRoot) CameraRoot->rotate({0, 5 * dt, 0});
    if (!play.isGame && isUpdateBall && _followBall) {
        engine::Transform& skin = _followBall->transform();
        skin.setLocalEulerAngles(skin.localEulerAngles() + Vec3(0, 20 * dt, 0));
    }
    if (play.isGame && _startObj && _endObj && _playerBall) {
        const float s = math::sqrMagnitude(_startObj->position() - _endObj->position());
        const float b = math::sqrMagnitude(_playerBall->position() - _endObj->position());
        // A start sitting on the goal has no distance to cover.
        if (s > 0) EventMgr::Instance().Emit(EventName::updateGameProgress, (s - b) / s);
    }
    if (engine::input().getKeyDown(engine::key::Space)) skipToEnd();
}

void GameRootCtrl::addLevelReset(const std::string&, const EventData&) {
    Common::Instance().isIdle = false;
    engine::tween::killAll();
    holdBall(false);
    if (engine::Transform* anchors = _curLevel ? _curLevel->transform().find("ResetRoot") : nullptr) {
        const auto& templates = LoadMgr::Instance().game_Template;
        for (engine::Transform* anchor : std::vector(anchors->children())) {
            engine::GameObject* point =
                engine::instantiate(templates ? templates->Obj_ResetObj : nullptr, anchor);
            if (!point) continue;
            engine::GameObject* skin =
                engine::instantiate(BallSkins::Sky(PlayerDataMgr::Instance().NowplayerSkin_Sky));
            if (skin) {
                skin->transform().setParent(&point->transform(), true);
                skin->transform().setLocalPosition({0, 1, 0});
            }
            auto* checkpoint = point->addComponent<ResetBall>();
            checkpoint->_gameRootCtrl = this;
            checkpoint->_ball = skin;
        }
    }
    _startObj = startPointOf(_curLevel);
    _endObj = startPointOf(_nextLevel);
    if (engine::Transform* zone = _startObj ? _startObj->find("StartStop") : nullptr)
        zone->gameObject().setActive(true);
    if (engine::Transform* zone = _endObj ? _endObj->find("StartStop") : nullptr)
        zone->gameObject().setActive(false);
}

void GameRootCtrl::ballDie(const std::string&, const EventData&) {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    if (record.Hp_Sky <= 0) {
        Common::Instance().isGame = false;
        resetCameraPos();
        openPanel(&Game_UIPanel::GameLoseUIPanel, "Canvas", "GameLoseUIPanel");
        return;
    }
    record.Hp_Sky -= 1;
    record.SaveGame_Data();
    EventMgr::Instance().Emit(EventName::updateResetBall);
    resetBallPos();
    resetCameraPos();
    Common::Instance().isGame = true;
}

void GameRootCtrl::gameWin(const std::string&, const EventData&) {
    Common::Instance().isGame = false;
    if (Particle_Win && _endObj)
        if (engine::Transform* effect = Particle_Win->transform().child(0)) {
            effect->setPosition(_endObj->position() + Vec3(0, 2, 0));
            if (auto* emitter = effect->gameObject().getComponent<engine::ParticleEmitter>()) emitter->play();
        }
    auto* body = _playerBall ? _playerBall->gameObject().getComponent<engine::Rigidbody>() : nullptr;
    if (body) body->setIsKinematic(true);
    const int after = levelIndex(PlayerDataMgr::Instance().Gamepass_Sky, 1);
    if (_lastLevel) engine::destroy(_lastLevel.get());
    _lastLevel = _curLevel;
    _curLevel = _nextLevel;
    _nextLevel = makeLevel(after, _levelRoot);
    _Camerapoint = _curLevel ? _curLevel->transform().find("PointRoot/CameraPoint") : nullptr;
    updatePos();
    if (!CameraRoot || !_playerBall || !_Camerapoint) return;

    engine::Ref<GameRootCtrl> self(this);
    engine::tween::move(*CameraRoot, _Camerapoint->position(), 1.5f).target(&CameraRoot->gameObject());
    engine::tween::move(*_playerBall, _ballStartPos, 1.5f)
        .target(&_playerBall->gameObject())
        .onUpdate([self] {
            if (!self || !self->_Camerapoint) return;
            const float dt = engine::time().deltaTime;
            engine::Transform* ball = self->_playerRoot->find("Ball");
            self->CameraRoot->setRotation(
                math::slerp(self->CameraRoot->rotation(), self->_Camerapoint->rotation(), 5 * dt));
            if (self->_camera)
                self->_camera->setLocalPosition(
                    math::lerp(self->_camera->localPosition(), Vec3(0, 1.5f, -3.5f), 3 * dt));
            if (ball)
                ball->setPositionAndRotation(self->_playerBall->position(), self->CameraRoot->rotation());
        })
        .onComplete([self] {
            if (!self) return;
            // Three keys open the chest, which leads on to the win panel;
            // without a chest panel the win panel comes straight away.
            if (PlayerDataMgr::Instance().GameKey_Sky < 3 ||
                !openPanel(&Game_UIPanel::OpenBoxUIPanel, "UIPanel", "OpenBoxUIPanel"))
                openPanel(&Game_UIPanel::GameWinUIPanel, "UIPanel", "GameWinUIPanel");
            // Landed on the new start, where it waits for the next run.
            self->holdBall(true);
        });
}

void GameRootCtrl::gameRestarte(const std::string&, const EventData&) {
    if (_curLevel) engine::destroy(_curLevel.get());
    _curLevel = makeLevel(levelIndex(PlayerDataMgr::Instance().Gamepass_Sky, -1), _levelRoot);
    isCameraIdle = false;
    updatePos();
    resetBallPos();
    resetCameraPos();
    // A run left in a sprint section must not start the next one without
    // steering and gravity.
    if (auto* controller = _playerBall ? _playerBall->gameObject().getComponent<BallController>() : nullptr)
        controller->backToNormalControl();
    holdBall(true);
}

void GameRootCtrl::updateBall(const std::string&, const EventData& udata) {
    if (!CameraRoot || !_camera) return;
    if (const int* skin = std::get_if<int>(&udata)) {
        if (_followBall) engine::destroy(_followBall.get());
        engine::Transform* ball = _playerRoot ? _playerRoot->find("Ball") : nullptr;
        if (!ball) return;
        _followBall = engine::instantiate(BallSkins::Sky(*skin), ball);
        if (_playerBall) {
            ball->setPosition(_playerBall->position());
            if (auto* controller = _playerBall->gameObject().getComponent<BallController>())
                controller->_followBall = ball;
        }
        return;
    }
    const std::string* value = std::get_if<std::string>(&udata);
    if (!value) return;
    engine::Ref<GameRootCtrl> self(this);
    if (*value == EventName::value_OpenBall) {
        engine::tween::killAll();
        engine::tween::localMove(*_camera, {0, 0, -1.5f}, 0.5f);
        engine::tween::rotate(*CameraRoot, Vec3(15, 110, 0) + _ballStartRot, 0.5f).onComplete([self] {
            if (self) self->isUpdateBall = true;
        });
    } else if (*value == EventName::value_CloseBall) {
        isUpdateBall = false;
        if (_followBall) _followBall->transform().setLocalEulerAngles(_ballStartRot);
        engine::tween::localMove(*_camera, cameraStartPos, 0.7f);
        engine::tween::rotate(*CameraRoot, _ballStartRot, 0.7f);
    }
}

void GameRootCtrl::updateSkyBox(const std::string&, const EventData& udata) {
    if (const int* box = std::get_if<int>(&udata)) {
        const auto& boxes = LoadMgr::Instance().game_SkyBox;
        if (boxes && *box >= 0 && *box < static_cast<int>(boxes->Game_SkyBoxlist_Sky.size()))
            engine::RenderSettings::get().skybox = boxes->Game_SkyBoxlist_Sky[static_cast<size_t>(*box)];
        return;
    }
    const std::string* value = std::get_if<std::string>(&udata);
    if (!value || !CameraRoot || !_camera) return;
    engine::Ref<GameRootCtrl> self(this);
    if (*value == EventName::value_OpenSky) {
        engine::tween::killAll();
        engine::tween::localMove(*_camera, cameraSkyBoxPos, 0.5f);
        engine::tween::rotate(*CameraRoot, cameraBallRot + _ballStartRot, 0.5f).onComplete([self] {
            if (self) self->isUpdateSky = true;
        });
    } else if (*value == EventName::value_CloseSky) {
        isUpdateSky = false;
        engine::tween::localMove(*_camera, cameraStartPos, 0.7f);
        engine::tween::rotate(*CameraRoot, _ballStartRot, 0.7f);
    }
}

void GameRootCtrl::onDestroy() {
    if (Particle_Win) engine::destroy(Particle_Win.get());
    // The bus may already be gone when the whole scene is torn down.
    auto* bus = engine::scene().findObjectOfType<EventMgr>(true);
    if (!bus) return;
    bus->RemoveListener(EventName::updateSkyBox, event_handler(this, &GameRootCtrl::updateSkyBox));
    bus->RemoveListener(EventName::updateBall, event_handler(this, &GameRootCtrl::updateBall));
    bus->RemoveListener(EventName::addLevelReset, event_handler(this, &GameRootCtrl::addLevelReset));
    bus->RemoveListener(EventName::ballDie, event_handler(this, &GameRootCtrl::ballDie));
    bus->RemoveListener(EventName::gameRestarte, event_handler(this, &GameRootCtrl::gameRestarte));
    bus->RemoveListener(EventName::gameWin, event_handler(this, &GameRootCtrl::gameWin));
}
