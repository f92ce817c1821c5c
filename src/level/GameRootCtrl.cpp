/*
 * Drives the Sky mode by reacting to bus events, with a per-frame update for idle motion and
 * progress. awake finds the rig and subscribes; the first onEnable then builds the sky box,
 * levels, ball and win effect. A run begins with addLevelReset, which releases the held ball.
 * ballDie either spends a life and resumes or opens the lose panel, gameWin moves the level chain
 * on by one, and gameRestarte rebuilds the current level. The handlers share Common's flags, the
 * saved record and the start pose, which updatePos derives again whenever the current level
 * changes.
 */
#include "level/GameRootCtrl.h"

#include <memory>
#include <vector>

#include "core/AttachByName.h"
#include "core/Common.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/LevelIndex.h"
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

int levelIndex(int passCount, int offset) {
    return wrapLevelIndex(passCount, offset, Common::Instance().maxLevelNum);
}

engine::GameObject* makeLevel(int index, engine::Transform* parent) {
    LoadMgr& loads = LoadMgr::Instance();
    return loads.instantiateLevel(loads.Sky_Res_Load(index), parent);
}

// Null when the level is empty or lacks this path, so callers check before use. The next level's
// start point also serves as the current level's end.
engine::Transform* startPointOf(const engine::Ref<engine::GameObject>& level) {
    return level ? level->transform().find("PointRoot/StartPoint") : nullptr;
}

} // namespace

// Finds the root by its exact instance name; when it is absent or has no controller, the call does
// nothing.
void GameRootCtrl::SkipLevel() {
    engine::GameObject* root = engine::scene().find("sky_GameRoot(Clone)");
    if (GameRootCtrl* ctrl = root ? root->getComponent<GameRootCtrl>() : nullptr) ctrl->skipToEnd();
}

void GameRootCtrl::awake() {
    // The rig comes before the subscriptions because the handlers work on the transforms it looks
    // up.
    findRig();
    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(EventName::updateSkyBox, event_handler(this, &GameRootCtrl::updateSkyBox));
    bus.AddListener(EventName::updateBall, event_handler(this, &GameRootCtrl::updateBall));
    bus.AddListener(EventName::addLevelReset, event_handler(this, &GameRootCtrl::addLevelReset));
    bus.AddListener(EventName::ballDie, event_handler(this, &GameRootCtrl::ballDie));
    bus.AddListener(EventName::gameRestarte, event_handler(this, &GameRootCtrl::gameRestarte));
    bus.AddListener(EventName::gameWin, event_handler(this, &GameRootCtrl::gameWin));
}

void GameRootCtrl::onEnable() {
    // Enabling the root again must not build a second set of levels or add another controller to
    // the ball.
    if (created_) return;
    created_ = true;
    updateSkyBox(EventName::updateSkyBox, PlayerDataMgr::Instance().Nowgameskybox_Sky);
    // Levels come before the ball: createLevel ends in updatePos, which sets the start pose the
    // ball is reset to.
    createLevel();
    createBall();
    CreateParticle();
}

void GameRootCtrl::createLevel() {
    const std::vector<int> shown =
        skyLevelsShown(PlayerDataMgr::Instance().Gamepass_Sky, Common::Instance().maxLevelNum);
    // The list ends with the current and next level, so it needs at least two entries. With three,
    // entries 0, 1 and 2 are previous, current and next; with two there is no previous level and
    // _lastLevel stays empty.
    if (shown.size() == 3) _lastLevel = makeLevel(shown[0], _levelRoot);
    _curLevel = makeLevel(shown[shown.size() - 2], _levelRoot);
    _nextLevel = makeLevel(shown.back(), _levelRoot);
    updatePos();
}

void GameRootCtrl::createBall() {
    if (!_playerRoot || !_playerBall) return;
    engine::Transform* ball = _playerRoot->find("Ball");
    if (!ball) return;
    // There are two balls: _playerBall carries the rigidbody and the controller, while "Ball" is
    // the visual one and holds the skin as its child.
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
    // These raw pointers lead into the level objects, so they are fetched again each time the
    // chain changes.
    _startObj = startPointOf(_curLevel);
    _endObj = startPointOf(_nextLevel);
    if (!_startObj) return;
    if (engine::Transform* gate = _startObj->find("GateFloor"))
        if (auto* floor = gate->gameObject().getComponent<engine::BoxCollider>()) floor->setIsTrigger(true);
    // The ball starts 5 units ahead of the start point and 0.5 above it. A start at (0, 10, 100)
    // with forward (0, 0, 1) gives (0, 10.5, 105), and the dead collider below goes to (0, -40,
    // 100).
    _ballStartPos = _startObj->position() + 5.0f * _startObj->forward() + Vec3(0, 0.5f, 0);
    _ballStartRot = _startObj->localEulerAngles();
    if (_deadCollider) _deadCollider->setPosition(_startObj->position() - Vec3(0, 50, 0));
}

// Between runs the ball waits at its start, where the track may slope:
// held, it takes no pickups and stays under the visual ball, which only a
// run keeps glued to it.
void GameRootCtrl::holdBall(bool held) {
    auto* body = _playerBall ? _playerBall->gameObject().getComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    // Both velocities are cleared on release as well as on hold, so a new run starts from rest
    // instead of resuming old motion.
    body->setVelocity(Vec3(0.0f));
    body->setAngularVelocity(Vec3(0.0f));
    body->setIsKinematic(held);
}

void GameRootCtrl::update() {
    const Common& play = Common::Instance();
    const float dt = engine::time().deltaTime;
    if (!play.isGame && play.isIdle) idleCamera(dt);
    if (!play.isGame && isUpdateSky && CameraRoot) CameraRoot->rotate({0, 5 * dt, 0});
    // The previewed skin turns 20 degrees a second, a full turn in 18 seconds, whatever the frame
    // rate.
    if (!play.isGame && isUpdateBall && _followBall) {
        engine::Transform& skin = _followBall->transform();
        skin.setLocalEulerAngles(skin.localEulerAngles() + Vec3(0, 20 * dt, 0));
    }
    if (play.isGame) reportProgress();
    // A developer's shortcut: a player pressing Space by accident would win.
    if (engine::app().developmentMode && engine::input().getKeyDown(engine::key::Space)) skipToEnd();
}

void GameRootCtrl::addLevelReset(const std::string&, const EventData&) {
    Common::Instance().isIdle = false;
    // Stops every running tween, not just this rig's, so that no camera or ball move left from a
    // preview or a win pulls against the new run.
    engine::tween::killAll();
    holdBall(false);
    const auto& templates = LoadMgr::Instance().game_Template;
    placeCheckpoints<ResetBall>(templates ? templates->Obj_ResetObj : nullptr,
                                BallSkins::Sky(PlayerDataMgr::Instance().NowplayerSkin_Sky));
    _startObj = startPointOf(_curLevel);
    _endObj = startPointOf(_nextLevel);
    // The current level's start zone is switched on and the next one's off. After a win the next
    // level has become the current one, so its zone comes on with the following start.
    if (engine::Transform* zone = _startObj ? _startObj->find("StartStop") : nullptr)
        zone->gameObject().setActive(true);
    if (engine::Transform* zone = _endObj ? _endObj->find("StartStop") : nullptr)
        zone->gameObject().setActive(false);
}

void GameRootCtrl::ballDie(const std::string&, const EventData&) {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    // Lives are checked before one is spent: with Hp_Sky at 1 this death lowers it to 0 and the
    // run goes on, and the next death loses.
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
    // Must run before the chain moves: _endObj still marks the end of the level just won, and
    // updatePos points it one level further.
    if (_endObj) playWinEffect(_endObj->position() + Vec3(0, 2, 0));
    engine::Rigidbody* body = ballBody();
    // Kinematic from here on, so physics does not work against the tween that carries the ball to
    // its new start.
    if (body) body->setIsKinematic(true);
    // Offset 1 lies two places beyond the -1 that gameRestarte uses for the current level. With
    // Gamepass_Sky at 4 and no wrapping, the levels are 3 and 4, and the new one is 5.
    const int after = levelIndex(PlayerDataMgr::Instance().Gamepass_Sky, 1);
    // The level just won stays in place behind the ball; the one before it goes, if there was one.
    if (_lastLevel) engine::destroy(_lastLevel.get());
    _lastLevel = _curLevel;
    _curLevel = _nextLevel;
    _nextLevel = makeLevel(after, _levelRoot);
    _Camerapoint = _curLevel ? _curLevel->transform().find("PointRoot/CameraPoint") : nullptr;
    updatePos();
    if (!CameraRoot || !_playerBall || !_Camerapoint) return;

    // Held weakly because the callbacks run on later frames, when this component may have been
    // destroyed; both test it first.
    engine::Ref<GameRootCtrl> self(this);
    engine::tween::move(*CameraRoot, _Camerapoint->position(), 1.5f).target(&CameraRoot->gameObject());
    engine::tween::move(*_playerBall, _ballStartPos, 1.5f)
        .target(&_playerBall->gameObject())
        .onUpdate([self] {
            if (!self || !self->_Camerapoint) return;
            const float dt = engine::time().deltaTime;
            engine::Transform* ball = self->_playerRoot->find("Ball");
            // Each frame covers a share of the remaining angle, so the turn slows as it nears its
            // goal: at dt 0.02 the share is 0.1.
            self->CameraRoot->setRotation(
                math::slerp(self->CameraRoot->rotation(), self->_Camerapoint->rotation(), 5 * dt));
            if (self->_camera)
                self->_camera->setLocalPosition(
                    math::lerp(self->_camera->localPosition(), Vec3(0, 1.5f, -3.5f), 3 * dt));
            // No run is gluing the visual ball to the physical one now, so it is carried along
            // here.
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
    // Gamepass_Sky counts from 1 and level indices from 0, hence the -1. The previous and next
    // levels are left standing.
    _curLevel = makeLevel(levelIndex(PlayerDataMgr::Instance().Gamepass_Sky, -1), _levelRoot);
    isCameraIdle = false;
    // Needed even though the index is unchanged: _startObj pointed into the level that was just
    // replaced.
    updatePos();
    resetBallPos();
    resetCameraPos();
    // A run left in a sprint section must not start the next one without
    // steering and gravity.
    if (auto* controller = _playerBall ? _playerBall->gameObject().getComponent<BallController>() : nullptr)
        controller->restoreNormalControl();
    // Undone by addLevelReset when the next run starts.
    holdBall(true);
}

void GameRootCtrl::updateBall(const std::string&, const EventData& udata) {
    if (!CameraRoot || !_camera) return;
    // The payload's type selects the action: an int is a skin to show, a string opens or closes
    // the preview, and other kinds are ignored.
    if (const int* skin = std::get_if<int>(&udata)) {
        swapSkin(BallSkins::Sky(*skin));
        return;
    }
    const std::string* value = std::get_if<std::string>(&udata);
    if (!value) return;
    if (*value == EventName::value_OpenBall) {
        openBallPreview();
    } else if (*value == EventName::value_CloseBall) {
        // Stops the turning in update first, then squares the skin with the start and eases the
        // camera back.
        isUpdateBall = false;
        if (_followBall) _followBall->transform().setLocalEulerAngles(_ballStartRot);
        engine::tween::localMove(*_camera, cameraStartPos, 0.7f);
        engine::tween::rotate(*CameraRoot, _ballStartRot, 0.7f);
    }
}

void GameRootCtrl::updateSkyBox(const std::string&, const EventData& udata) {
    // Handled before the rig check, since applying a sky box needs no camera; onEnable uses this
    // branch for the saved choice.
    if (const int* box = std::get_if<int>(&udata)) {
        applySkyBox(&Game_SkyBox::Game_SkyBoxlist_Sky, *box);
        return;
    }
    const std::string* value = std::get_if<std::string>(&udata);
    if (!value || !CameraRoot || !_camera) return;
    if (*value == EventName::value_OpenSky) {
        openSkyPreview();
    } else if (*value == EventName::value_CloseSky) {
        isUpdateSky = false;
        engine::tween::localMove(*_camera, cameraStartPos, 0.7f);
        engine::tween::rotate(*CameraRoot, _ballStartRot, 0.7f);
    }
}

void GameRootCtrl::onDestroy() {
    // The effect was instantiated without a parent, so it does not go away with this root.
    if (Particle_Win) engine::destroy(Particle_Win.get());
    // The bus may already be gone when the whole scene is torn down.
    auto* bus = engine::scene().findObjectOfType<EventMgr>(true);
    if (!bus) return;
    // Mirrors the registrations in awake; a listener added there needs its removal here.
    bus->RemoveListener(EventName::updateSkyBox, event_handler(this, &GameRootCtrl::updateSkyBox));
    bus->RemoveListener(EventName::updateBall, event_handler(this, &GameRootCtrl::updateBall));
    bus->RemoveListener(EventName::addLevelReset, event_handler(this, &GameRootCtrl::addLevelReset));
    bus->RemoveListener(EventName::ballDie, event_handler(this, &GameRootCtrl::ballDie));
    bus->RemoveListener(EventName::gameRestarte, event_handler(this, &GameRootCtrl::gameRestarte));
    bus->RemoveListener(EventName::gameWin, event_handler(this, &GameRootCtrl::gameWin));
}
