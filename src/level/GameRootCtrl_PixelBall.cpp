/*
 * Runs a Pixel level from loading to win or loss, driven by bus events that awake subscribes to
 * and onDestroy gives back. The first onEnable applies the saved sky, then builds the level, the
 * ball model and its controller; a restart replaces the level but keeps the ball. updatePos has to
 * follow each new level, because the ball, camera and goal work from the markers it looks up. The
 * ball is two objects: _playerBall, which carries the controller, and a holder with the visible
 * skin. Play state is shared through Common_PixelBall, lives and the chosen skin through
 * PlayerDataMgr.
 */
#include "level/GameRootCtrl_PixelBall.h"

#include "core/Common_PixelBall.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/EventName_PixelBall.h"
#include "core/LevelIndex.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "objects/BallController_PixelBall.h"
#include "objects/BallSkins.h"
#include "objects/ResetBall_PixelBall.h"

namespace {

using engine::Vec3;
using Events = EventName_PixelBall;
namespace math = engine::math;

int currentLevelIndex() { return GameRootCtrl_PixelBall::levelIndex(PlayerDataMgr::Instance().Gamepass_pixel); }

engine::Transform* pointOf(const engine::Ref<engine::GameObject>& level, const char* path) {
    return level ? level->transform().find(path) : nullptr;
}

} // namespace

// The -1 turns a pass count that starts at 1 into a 0-based index, so count 1 plays index 0.
int GameRootCtrl_PixelBall::levelIndex(int passCount) {
    return wrapLevelIndex(passCount, -1, Common_PixelBall::Instance().maxLevelNum);
}

// Finds the live root by the name its instance carries in the scene. When another mode's root is
// up the lookup gives null and the call does nothing.
void GameRootCtrl_PixelBall::SkipLevel() {
    engine::GameObject* root = engine::scene().find("GameRoot_PixelBall(Clone)");
    if (auto* ctrl = root ? root->getComponent<GameRootCtrl_PixelBall>() : nullptr) ctrl->skipToEnd();
}

Vec3 GameRootCtrl_PixelBall::restingCameraPos() const { return Common_PixelBall::Instance().cameraStartPos; }

// The rig's parts are looked up before any handler can run, since the handlers work on them. Each
// pair added here needs its match in onDestroy, or the bus would keep a handler to a dead object.
void GameRootCtrl_PixelBall::awake() {
    findRig();
    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(Events::updateSkyBox, event_handler(this, &GameRootCtrl_PixelBall::updateSkyBox));
    bus.AddListener(Events::updateBall, event_handler(this, &GameRootCtrl_PixelBall::updateBall));
    bus.AddListener(Events::addLevelReset, event_handler(this, &GameRootCtrl_PixelBall::addLevelReset));
    bus.AddListener(Events::ballDie, event_handler(this, &GameRootCtrl_PixelBall::ballDie));
    bus.AddListener(Events::gameRestarte, event_handler(this, &GameRootCtrl_PixelBall::gameRestarte));
    bus.AddListener(Events::gameWin, event_handler(this, &GameRootCtrl_PixelBall::gameWin));
}

// Enabling the root again must not build a second level or add a second controller, so created_
// lets the set-up through once. The sky handler is called directly here, with the saved index as
// its int payload.
void GameRootCtrl_PixelBall::onEnable() {
    if (created_) return;
    created_ = true;
    updateSkyBox(Events::updateSkyBox, PlayerDataMgr::Instance().Nowgameskybox_pixel);
    CreateParticle();
    initLevel();
}

void GameRootCtrl_PixelBall::CreateParticle() {
    if (const auto& effects = LoadMgr::Instance().game_Effect)
        Particle_Win = engine::instantiate(effects->Effect_GameWin);
}

void GameRootCtrl_PixelBall::initLevel() {
    // Dropping the old level first keeps two levels from standing under _levelRoot together.
    if (_curLevel) engine::destroy(_curLevel.get());
    LoadMgr& loads = LoadMgr::Instance();
    _curLevel = loads.instantiateLevel(loads.Pixel_Res_Load(currentLevelIndex()), _levelRoot, true);
    updatePos();
    engine::Transform* ball = ballHolder();
    if (!ball || !_playerBall) return;
    if (_followBall) engine::destroy(_followBall.get());
    _followBall = engine::instantiate(BallSkins::Pixel(PlayerDataMgr::Instance().NowplayerSkin_pixel), ball, true);
    // A new controller is added on each call, so initLevel suits the one-time set-up; gameRestarte
    // reuses the controller made here.
    auto* controller = _playerBall->gameObject().addComponent<BallController_PixelBall>();
    ball->setPosition(_playerBall->position());
    controller->_followBall = ball;
    controller->_cameraRoot = CameraRoot;
    resetBallPos();
    resetCameraPos();
}

// Refreshes everything taken from the level's markers. Without a start marker the previous start
// position and rotation stay as they were, and the dead zone is not moved.
void GameRootCtrl_PixelBall::updatePos() {
    _startObj = pointOf(_curLevel, "PointRoot/Point_Start");
    _endObj = pointOf(_curLevel, "PointRoot/UFO");
    if (!_startObj) return;
    // The ball starts two units ahead of the marker and half a unit up: a marker at (0, 1, 0) with
    // forward (0, 0, 1) gives (0, 1.5, 2).
    _ballStartPos = _startObj->position() + 2.0f * _startObj->forward() + Vec3(0, 0.5f, 0);
    _ballStartRot = _startObj->localEulerAngles();
    const engine::Transform* die = pointOf(_curLevel, "PointRoot/Point_Die");
    if (_deadCollider && die) {
        // The zone takes its height from the die marker but stays centred under the start in x and
        // z.
        const Vec3 start = _startObj->position();
        _deadCollider->setPosition({start.x, die->position().y, start.z});
    }
}

void GameRootCtrl_PixelBall::update() {
    const Common_PixelBall& play = Common_PixelBall::Instance();
    const float dt = engine::time().deltaTime;
    // Scaling by dt makes the turn independent of frame rate: 5 degrees a second for the sky view
    // and 20 for the ball, which is a full ball turn in 18 seconds. Both stop as soon as play
    // begins.
    if (!play.isGame && isUpdateSky && CameraRoot) CameraRoot->rotate({0, 5 * dt, 0});
    if (!play.isGame && isUpdateBall)
        if (engine::Transform* ball = ballHolder())
            ball->setLocalEulerAngles(ball->localEulerAngles() + Vec3(0, 20 * dt, 0));
    if (!play.isGame && play.isIdle) idleCamera(dt);
    if (play.isGame) reportProgress();
    // A developer's shortcut, as in the Sky mode.
    if (engine::app().developmentMode && engine::input().getKeyDown(engine::key::Space)) skipToEnd();
}

void GameRootCtrl_PixelBall::addLevelReset(const std::string&, const EventData&) {
    // Tweens left from the menu or the shop are stopped before the run, so none goes on moving the
    // camera or ball during play.
    engine::tween::killAll();
    const auto& templates = LoadMgr::Instance().game_Template;
    placeCheckpoints<ResetBall_PixelBall>(templates ? templates->Obj_ResetObj_PixelBall : nullptr,
                                          BallSkins::Pixel(PlayerDataMgr::Instance().NowplayerSkin_pixel));
}

void GameRootCtrl_PixelBall::ballDie(const std::string&, const EventData&) {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    // Lives are tested before one is taken, so a death with 1 left still continues and leaves 0;
    // the next death ends the run.
    if (record.Hp_pixel <= 0) {
        Common_PixelBall::Instance().isGame = false;
        resetCameraPos();
        openPanel(&Game_UIPanel::GameLoseUIPanel, "UIPanel", "GameLoseUIPanel");
        return;
    }
    record.Hp_pixel -= 1;
    // The new count is stored before the event goes out, so listeners that read the record see the
    // reduced number.
    record.SaveGame_Data();
    EventMgr::Instance().Emit(Events::updateResetBall);
    resetBallPos();
    resetCameraPos();
    Common_PixelBall::Instance().isGame = true;
}

void GameRootCtrl_PixelBall::gameWin(const std::string&, const EventData&) {
    Common_PixelBall::Instance().isGame = false;
    if (_endObj) playWinEffect(_endObj->position() + Vec3(0, 2, 0));
    // A kinematic body ignores gravity and collisions' push, which leaves the tween below in sole
    // charge of the ball's path. flyIntoUfo hands the body back to physics.
    if (engine::Rigidbody* body = ballBody()) body->setIsKinematic(true);
    _Camerapoint = pointOf(_curLevel, "PointRoot/CameraPoint");
    if (!CameraRoot || !_playerBall || !_endObj || !_Camerapoint) return;

    engine::tween::move(*CameraRoot, _Camerapoint->position(), 1.5f).target(&CameraRoot->gameObject());
    // The callbacks hold a Ref and test it, because the root can be destroyed while the tween is
    // still running.
    engine::Ref<GameRootCtrl_PixelBall> self(this);
    engine::tween::move(*_playerBall, _endObj->position() + Vec3(0, 0.5f, 0), 1.5f)
        .target(&_playerBall->gameObject())
        .onUpdate([self] {
            if (!self) return;
            const float dt = engine::time().deltaTime;
            engine::Transform* ball = self->ballHolder();
            // Each step closes a share of the remaining gap, so the camera slows as it nears (0,
            // 3, -6). At dt 0.02 the share is 0.06.
            if (self->_camera)
                self->_camera->setLocalPosition(math::lerp(self->_camera->localPosition(), Vec3(0, 3, -6), 3 * dt));
            if (!ball) return;
            // The tween moves just _playerBall, so the visible ball is carried along by hand, and
            // the camera turns to it after both have moved.
            ball->setPosition(self->_playerBall->position());
            if (self->_camera) self->_camera->lookAt(ball->position());
        })
        .onComplete([self] {
            if (self) self->flyIntoUfo();
        });
}

// The second stage of the win: the UFO draws the visual ball up.
void GameRootCtrl_PixelBall::flyIntoUfo() {
    engine::Transform* ball = ballHolder();
    if (!ball || !_endObj) return;
    engine::Ref<GameRootCtrl_PixelBall> self(this);
    // Here the holder itself is tweened, seven units above the UFO in one second, while
    // _playerBall stays behind.
    engine::tween::move(*ball, _endObj->position() + Vec3(0, 7, 0), 1).target(&ball->gameObject()).onComplete([self] {
        if (!self) return;
        // Three keys open the chest, which leads on to the win panel;
        // without a chest panel the win panel comes straight away.
        if (PlayerDataMgr::Instance().GameKey_pixel < 3 ||
            !openPanel(&Game_UIPanel::OpenBoxUIPanel, "UIPanel", "OpenBoxUIPanel"))
            openPanel(&Game_UIPanel::GameWinUIPanel, "UIPanel", "GameWinUIPanel");
        // The body returns to physics once the flight is over, ready for the next run.
        if (engine::Rigidbody* body = self->ballBody()) body->setIsKinematic(false);
    });
}

void GameRootCtrl_PixelBall::restoreBallControl() {
    if (!_playerBall) return;
    if (auto* controller = _playerBall->gameObject().getComponent<BallController_PixelBall>())
        controller->restoreNormalControl();
}

void GameRootCtrl_PixelBall::gameRestarte(const std::string&, const EventData&) {
    if (_curLevel) engine::destroy(_curLevel.get());
    LoadMgr& loads = LoadMgr::Instance();
    // The pass count is read again here, so a count raised since the last load brings up the next
    // level and an unchanged one repeats the same level.
    _curLevel = loads.instantiateLevel(loads.Pixel_Res_Load(currentLevelIndex()), _levelRoot);
    isCameraIdle = false;
    updatePos();
    // A run left in a sprint (by the pause panel, or a win inside a pipe)
    // would start the next one weightless and unsteerable.
    restoreBallControl();
    resetBallPos();
    resetCameraPos();
}

void GameRootCtrl_PixelBall::updateBall(const std::string&, const EventData& udata) {
    if (!CameraRoot || !_camera) return;
    // The payload's type picks the action: an int is a skin to show, a string opens or closes the
    // preview, and other types are ignored.
    if (const int* skin = std::get_if<int>(&udata)) {
        swapSkin(BallSkins::Pixel(*skin));
        return;
    }
    const std::string* value = std::get_if<std::string>(&udata);
    if (!value) return;
    // Closing only stops the spin: the shop rebuilds the root as it closes.
    if (*value == Events::value_OpenBall)
        openBallPreview();
    else if (*value == Events::value_CloseBall)
        isUpdateBall = false;
}

void GameRootCtrl_PixelBall::updateSkyBox(const std::string&, const EventData& udata) {
    if (const int* box = std::get_if<int>(&udata)) {
        applySkyBox(&Game_SkyBox::Game_SkyBoxlist_Pixel, *box);
        return;
    }
    // "value_CloseSky" is not heard: the sky spin lasts until the shop
    // replaces the root.
    const std::string* value = std::get_if<std::string>(&udata);
    if (value && *value == EventName::value_OpenSky) openSkyPreview();
}

void GameRootCtrl_PixelBall::onDestroy() {
    // The effect was instantiated without a parent, so it would not go away together with this
    // root.
    if (Particle_Win) engine::destroy(Particle_Win.get());
    // The bus may already be gone when the whole scene is torn down.
    auto* bus = engine::scene().findObjectOfType<EventMgr>(true);
    if (!bus) return;
    bus->RemoveListener(Events::updateSkyBox, event_handler(this, &GameRootCtrl_PixelBall::updateSkyBox));
    bus->RemoveListener(Events::updateBall, event_handler(this, &GameRootCtrl_PixelBall::updateBall));
    bus->RemoveListener(Events::addLevelReset, event_handler(this, &GameRootCtrl_PixelBall::addLevelReset));
    bus->RemoveListener(Events::ballDie, event_handler(this, &GameRootCtrl_PixelBall::ballDie));
    bus->RemoveListener(Events::gameRestarte, event_handler(this, &GameRootCtrl_PixelBall::gameRestarte));
    bus->RemoveListener(Events::gameWin, event_handler(this, &GameRootCtrl_PixelBall::gameWin));
}
