/*
 * Runs a Water level from loading to win or loss, answering bus events and following the ball each
 * frame. A Rigidbody ball, _playerBall, does the moving, while a separate holder named "Ball"
 * carries the visible model, _followBall, which is swapped on a skin or size change. makeLevel,
 * updatePos, resetBallPos and resetCameraPos have to run in that order, as each uses what the one
 * before it set. A death or win first clears isGame and plays a tween; the tween's end then leads
 * to a retry or a panel. A restart has to stop those tweens first, or they would finish over the
 * new run.
 */
#include "level/GameRootCtrl_Water.h"

#include <memory>

#include "core/AudionSoundMgr.h"
#include "core/BallTypeName_Water.h"
#include "core/CollisionName_Water.h"
#include "core/Common_Water.h"
#include "core/EventMgr.h"
#include "core/EventName_Water.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "objects/BallController_Water.h"
#include "objects/BallSkins.h"
#include "objects/GameSounds.h"
#include "objects/Obj_UpdateBall_Water.h"
#include "objects/Point_Resurgence_Water.h"
#include "ui/PanelOpener.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

constexpr float kFreshMass = 400; // a fresh start; a "normalBall" change gives 300
// Equals the radius in the "normalBall" row of kSizes; change the two together, or a fresh ball
// and one changed back to normal will differ in size.
constexpr float kNormalRadius = 0.35f;

// The model is a function and not a stored template, so the lookup happens at the moment of the
// change. The table itself is built before the catalogues are loaded or a skin is chosen.
struct BallSize {
    const char* name;
    float mass, radius;
    std::shared_ptr<const engine::Template> (*model)();
};

std::shared_ptr<const engine::Template> selectedSkin() {
    return BallSkins::Water(PlayerDataMgr::Instance().NowplayerSkin_water);
}
// Gives null while the ball catalogue is not loaded; instantiateUnder turns that into no model.
std::shared_ptr<const engine::Template> smallModel() {
    const auto& balls = LoadMgr::Instance().game_Ball;
    return balls ? balls->Small_water : nullptr;
}
std::shared_ptr<const engine::Template> bigModel() {
    const auto& balls = LoadMgr::Instance().game_Ball;
    return balls ? balls->Big_water : nullptr;
}

// One row for each size event: "bigBall", for example, sets mass 380 and radius 0.5. The normal
// row shows the player's chosen skin, while small and big have models of their own.
const BallSize kSizes[] = {
    {BallTypeName_Water::smallBall, 220, 0.25f, &smallModel},
    {BallTypeName_Water::normalBall, 300, 0.35f, &selectedSkin},
    {BallTypeName_Water::bigBall, 380, 0.5f, &bigModel},
};

// Moves an effect's first child to a point and plays every emitter it holds.
void playEffectAt(const engine::Ref<engine::GameObject>& effect, Vec3 at) {
    engine::Transform* child = effect ? effect->transform().child(0) : nullptr;
    if (!child) return;
    child->setPosition(at);
    for (auto* emitter : child->gameObject().getComponentsInChildren<engine::ParticleEmitter>()) emitter->play();
}

// Takes a pointer to a catalogue member so that one null check on the catalogue serves every
// effect. The result has no parent and must be destroyed by the caller.
engine::GameObject* makeEffect(std::shared_ptr<const engine::Template> Game_Effect::*effect) {
    const auto& catalog = LoadMgr::Instance().game_Effect;
    return catalog ? engine::instantiate((*catalog).*effect) : nullptr;
}

// Fixes the layer name for this file and reduces the result to whether a panel came up. The
// leading :: selects the global function that this one wraps.
bool openPanel(std::shared_ptr<const engine::Template> Game_UIPanel::*panel, const char* behaviour) {
    return ::openPanel(panel, "UIPanel", behaviour) != nullptr;
}

// A child made from a template, keeping its world placement under parent.
// Made at the top of the scene, then put under the parent where it stands.
engine::GameObject* keepUnder(engine::GameObject* made, engine::Transform* parent) {
    // With no parent the object simply stays at the top of the scene, and it is returned either
    // way.
    if (made && parent) made->transform().setParent(parent, true);
    return made;
}

engine::GameObject* instantiateUnder(const std::shared_ptr<const engine::Template>& model,
                                     engine::Transform* parent) {
    return keepUnder(model ? engine::instantiate(model) : nullptr, parent);
}

} // namespace

// Maps a pass count that starts at 1 to a 0-based level and wraps past the last. With 10 levels,
// count 1 gives 0, 10 gives 9, 11 gives 10 % 10 = 0 and 12 gives 1.
int GameRootCtrl_Water::levelIndex(int passCount) {
    const int n = Common_Water::Instance().maxLevelNum;
    if (passCount <= n) return passCount - 1;
    return (passCount - 1) % n;
}

void GameRootCtrl_Water::SkipLevel() {
    engine::GameObject* root = engine::scene().find("GameRoot(Clone)");
    if (auto* ctrl = root ? root->getComponent<GameRootCtrl_Water>() : nullptr) ctrl->skipToEnd();
}

void GameRootCtrl_Water::skipToEnd() {
    // Just places the physics ball one unit above the boat; the win sequence itself still waits
    // for the gameWin event.
    if (_playerBall && _endObj) _playerBall->setPosition(_endObj->position() + Vec3(0, 1, 0));
}

void GameRootCtrl_Water::awake() {
    // Gravity belongs to the physics world and not to this root, so it is set here instead of
    // relying on whatever value was in force before.
    engine::PhysicsWorld::current().setGravity({0, -9.81f, 0});
    // Each part may be missing and is then null, which is why the methods below test the parts
    // before use. Children are looked up through their parent, so a missing PlayerRoot also means
    // no ball.
    CameraRoot = transform().find("CameraRoot");
    _camera = CameraRoot ? CameraRoot->child(0) : nullptr;
    _levelRoot = transform().find("LevelRoot");
    _playerRoot = transform().find("PlayerRoot");
    _playerBall = _playerRoot ? _playerRoot->find("Ball_Rg") : nullptr;
    EventMgr& bus = EventMgr::Instance();
    // The handlers are registered with this object's address, so onDestroy has to remove the same
    // seven pairs.
    bus.AddListener(EventName_Water::updateSkyBox, event_handler(this, &GameRootCtrl_Water::updateSkyBox));
    bus.AddListener(EventName_Water::updateBall, event_handler(this, &GameRootCtrl_Water::updateBall));
    bus.AddListener(EventName_Water::gameUpdateBall, event_handler(this, &GameRootCtrl_Water::gameUpdateBall));
    bus.AddListener(EventName_Water::addLevelReset, event_handler(this, &GameRootCtrl_Water::addLevelReset));
    bus.AddListener(EventName_Water::ballDie, event_handler(this, &GameRootCtrl_Water::ballDie));
    bus.AddListener(EventName_Water::gameRestarte, event_handler(this, &GameRootCtrl_Water::gameRestarte));
    bus.AddListener(EventName_Water::gameWin, event_handler(this, &GameRootCtrl_Water::gameWin));
}

void GameRootCtrl_Water::onEnable() {
    // The set-up adds a controller component and builds a level, so a root that is disabled and
    // enabled again must skip it.
    if (created_) return;
    created_ = true;
    updateSkyBox(EventName_Water::updateSkyBox, PlayerDataMgr::Instance().Nowgameskybox_water);
    CreateParticle();
    initLevel();
}

void GameRootCtrl_Water::CreateParticle() {
    // Both effects are made once and replayed at a new place through playEffectAt, instead of
    // being created at each splash or win.
    Effect_GameWin = makeEffect(&Game_Effect::Effect_GameWin);
    Effect_Spray = makeEffect(&Game_Effect::Effect_Spray);
}

// Looks the holder up on each call, so there is no cached pointer to keep in step. The holder is a
// sibling of "Ball_Rg", not its child, and therefore has to be positioned separately.
engine::Transform* GameRootCtrl_Water::ballHolder() const {
    return _playerRoot ? _playerRoot->find("Ball") : nullptr;
}

void GameRootCtrl_Water::makeLevel() {
    // The old level goes first, so pointers such as _startObj and _endObj are out of date until
    // updatePos runs again.
    if (_curLevel) engine::destroy(_curLevel.get());
    LoadMgr& loads = LoadMgr::Instance();
    _curLevel = keepUnder(
        loads.instantiateLevel(loads.Water_Res_Load(levelIndex(PlayerDataMgr::Instance().Gamepass_water)), nullptr),
        _levelRoot);
}

void GameRootCtrl_Water::initLevel() {
    makeLevel();
    updatePos();
    engine::Transform* ball = ballHolder();
    if (_playerBall && ball) {
        if (_followBall) engine::destroy(_followBall.get());
        _followBall = instantiateUnder(selectedSkin(), ball);
        // The controller is added here and merely looked up elsewhere; a second call would put two
        // on the ball. It has to exist before resetBallPos(false) below, which hands it the
        // holder.
        auto* controller = _playerBall->gameObject().addComponent<BallController_Water>();
        ball->setPosition(_playerBall->position());
        controller->_followBall = ball;
        controller->_cameraRoot = CameraRoot;
    }
    resetBallPos(false);
    resetCameraPos();
    // The shark hangs from the root and not from the level, so it survives makeLevel and needs no
    // new lookup on a restart.
    _obstacle_Shark = transform().find("SharkRoot");
}

// Without a start marker the previous start position and rotation remain in force, and the null
// _startObj keeps update from reporting progress.
void GameRootCtrl_Water::updatePos() {
    _startObj = _curLevel ? _curLevel->transform().find("PointRoot/BallPoint_Start") : nullptr;
    _endObj = _curLevel ? _curLevel->transform().find("PanelRoot/boat") : nullptr;
    if (!_startObj) return;
    // The start lies one unit ahead of the marker and slightly lower: a marker at (0, 1, 0) with
    // forward (0, 0, 1) gives (0, 0.85, 1).
    _ballStartPos = _startObj->position() + _startObj->forward() - Vec3(0, 0.15f, 0);
    _ballStartRot = _startObj->localEulerAngles();
}

// Takes over a new model as the current one without destroying the old; callers do that first. A
// null model is stored too, so _followBall does not go on naming the destroyed one.
void GameRootCtrl_Water::showModel(engine::GameObject* model) {
    engine::Transform* ball = ballHolder();
    _followBall = model;
    if (!ball) return;
    if (model) {
        model->transform().setParent(ball, true);
        model->transform().setPosition(ball->position());
    }
}

// Puts the ball back at the start. With isGame true, the retry after a death, it keeps its present
// size and model; with false it also returns to the fresh mass, normal radius and selected skin.
void GameRootCtrl_Water::resetBallPos(bool isGame) {
    if (!_playerBall) return;
    auto* body = _playerBall->gameObject().getComponent<engine::Rigidbody>();
    engine::Transform* ball = ballHolder();
    if (body) {
        // Speed is cleared before the body turns kinematic, so none carries over into the next
        // run. It stays kinematic while it is moved and goes back to physics in the last line.
        body->setVelocity(Vec3(0.0f));
        body->setConstraints(engine::RigidbodyConstraints::None);
        body->setIsKinematic(true);
    }
    if (!isGame) {
        if (body) body->setMass(kFreshMass);
        if (auto* sphere = _playerBall->gameObject().getComponent<engine::SphereCollider>())
            sphere->setRadius(kNormalRadius);
        if (_followBall) engine::destroy(_followBall.get());
        showModel(instantiateUnder(selectedSkin(), ball));
        if (ball) ball->setPosition(_playerBall->position());
        if (auto* controller = _playerBall->gameObject().getComponent<BallController_Water>())
            controller->_followBall = ball;
    }
    if (_followBall) {
        // Undoes breakApart: the whole model is shown again and the pieces are hidden. Moving each
        // piece to local zero lets the next break start from an assembled ball.
        if (engine::Transform* whole = _followBall->transform().child(0)) whole->gameObject().setActive(true);
        if (engine::Transform* pieces = _followBall->transform().find("_bodyRoot")) {
            pieces->gameObject().setActive(false);
            for (engine::Transform* piece : pieces->children()) piece->setLocalPosition(Vec3(0.0f));
        }
    }
    _playerBall->setPosition(_ballStartPos);
    _playerBall->setLocalEulerAngles(_ballStartRot);
    if (ball) {
        // The holder is not a child of the physics ball, so it needs the same placement, or the
        // visible ball would stay where the run ended.
        ball->setPosition(_ballStartPos);
        ball->setLocalEulerAngles(_ballStartRot);
    }
    if (body) body->setIsKinematic(false);
}

// The camera root sits at the ball's start and takes its heading, while the camera keeps a fixed
// local offset. The view is thus behind the ball in the same way whichever direction a level
// starts in.
void GameRootCtrl_Water::resetCameraPos() {
    if (!CameraRoot) return;
    CameraRoot->setPosition(_ballStartPos);
    CameraRoot->setLocalEulerAngles(_ballStartRot);
    if (_camera) {
        _camera->setLocalPosition(cameraStartPos);
        _camera->setLocalEulerAngles(cameraStartRot);
    }
}

void GameRootCtrl_Water::startIdleShake() {
    if (!_camera) return;
    // Raised before the shake starts, so that update does not begin another on the next frame. The
    // end of the three seconds clears it, and update can then start the next shake.
    isCameraIdle = true;
    // A Ref is captured in place of this because the root may be destroyed before the tween ends;
    // the callback then finds it empty and does nothing.
    engine::Ref<GameRootCtrl_Water> self(this);
    engine::tween::shakePosition(*_camera, 3, {0, 0.2f, 0}, 0, 0, true)
        .target(&_camera->gameObject())
        .onComplete([self] {
            if (self) self->isCameraIdle = false;
        });
}

void GameRootCtrl_Water::update() {
    const Common_Water& play = Common_Water::Instance();
    const float dt = engine::time().deltaTime;
    if (!play.isGame && play.isIdle && CameraRoot && _playerBall) {
        // While idle the root first closes in on the ball and shakes once it is within 0.1. At dt
        // 0.02 a step covers 0.06 of the gap, so a distance of 1 becomes 0.94.
        if (math::distance(CameraRoot->position(), _playerBall->position()) >= 0.1f)
            CameraRoot->setPosition(math::lerp(CameraRoot->position(), _playerBall->position(), 3 * dt));
        else if (!isCameraIdle)
            startIdleShake();
    }
    if (!play.isGame && isUpdateSky && CameraRoot) CameraRoot->rotate({0, 5 * dt, 0});
    if (!play.isGame && isUpdateBall && _followBall) {
        engine::Transform& skin = _followBall->transform();
        // The spin turns the model inside the holder, not the holder itself, which is why closing
        // the preview resets the model's own angles.
        skin.setLocalEulerAngles(skin.localEulerAngles() + Vec3(0, 20 * dt, 0));
    }
    if (play.isGame && _startObj && _endObj && _playerBall) {
        // Squared distances save the roots but make progress uneven. With the goal 10 away, s is
        // 100; at 5 away b is 25 and progress is 0.75, not 0.5. Moving back to 11 away gives
        // -0.21, so listeners must accept values below zero.
        const float s = math::sqrMagnitude(_startObj->position() - _endObj->position());
        const float b = math::sqrMagnitude(_playerBall->position() - _endObj->position());
        // A start sitting on the goal has no distance to cover.
        if (s > 0) EventMgr::Instance().Emit(EventName_Water::updateGameProgress, (s - b) / s);
    }
    if (engine::input().getKeyDown(engine::key::Space)) skipToEnd();
    if (_obstacle_Shark && _followBall) {
        const Vec3 ball = _followBall->transform().position();
        const Vec3 at = _obstacle_Shark->localPosition();
        // The shark trails the ball slowly, closing 0.3 of the gap per second's worth of small
        // steps, and keeps its own height because y is passed through unchanged.
        _obstacle_Shark->setLocalPosition(math::lerp(at, Vec3(ball.x, at.y, ball.z), 0.3f * dt));
    }
}

void GameRootCtrl_Water::addLevelReset(const std::string&, const EventData&) {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    // Lives are refilled and stored before the event goes out, so a listener reading the record
    // sees 5.
    record.Hp_water = 5;
    record.SaveGame_Data();
    EventMgr::Instance().Emit(EventName_Water::updateResetBall);
    Common_Water::Instance().isIdle = false;
    // Ends the idle shake and any menu camera move, which would otherwise go on shifting the view
    // during play. Clearing isIdle just before keeps update from starting a new shake.
    engine::tween::killAll();
    if (!_curLevel) return;
    // The loop runs over a copy of the child list, so a changer that alters its parent's children
    // in updateBall cannot upset the iteration.
    if (engine::Transform* changers = _curLevel->transform().find("ResetRoot"))
        for (engine::Transform* child : std::vector(changers->children()))
            if (auto* changer = child->gameObject().getComponent<Obj_UpdateBall_Water>()) changer->updateBall();
    // The respawn points get a pointer to this root, since they are part of the level and are made
    // anew with each one.
    if (engine::Transform* points = _curLevel->transform().find("OtherRoot"))
        for (engine::Transform* child : points->children())
            if (auto* point = child->gameObject().getComponent<Point_Resurgence_Water>()) point->_gameRootCtrl = this;
}

void GameRootCtrl_Water::gameUpdateBall(const std::string&, const EventData& udata) {
    const std::string* name = std::get_if<std::string>(&udata);
    const BallSize* size = nullptr;
    for (const BallSize& s : kSizes)
        if (name && *name == s.name) size = &s;
    // A payload that is not a string, or a name without a row in kSizes, leaves the ball as it
    // was. The check stands before the destroy so that an unknown name cannot remove the model.
    if (!size || !_playerBall) return;
    if (_followBall) engine::destroy(_followBall.get());
    if (auto* body = _playerBall->gameObject().getComponent<engine::Rigidbody>()) body->setMass(size->mass);
    if (auto* sphere = _playerBall->gameObject().getComponent<engine::SphereCollider>())
        sphere->setRadius(size->radius);
    engine::Transform* ball = ballHolder();
    showModel(instantiateUnder(size->model(), ball));
    if (!ball) return;
    // The visible holder is set one unit below the physics ball after the new model is in place.
    ball->setPosition(_playerBall->position() - Vec3(0, 1, 0));
    if (auto* controller = _playerBall->gameObject().getComponent<BallController_Water>())
        controller->_followBall = ball;
}

void GameRootCtrl_Water::dieOutcome() {
    // The death scene is over here, whichever way it turns out.
    staging_ = false;
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    // The last life is not spent but ends the run: from 5, four deaths leave 4, 3, 2 and 1, and
    // the fifth opens the lose panel.
    if (record.Hp_water < 2) {
        resetCameraPos();
        openPanel(&Game_UIPanel::GameLoseUIPanel, "GameLoseUIPanel");
        return;
    }
    record.Hp_water -= 1;
    record.SaveGame_Data();
    EventMgr::Instance().Emit(EventName_Water::updateResetBall);
    // Passing true keeps a small or big ball as it is, so the retry goes on with the size the
    // player died in.
    resetBallPos(true);
    resetCameraPos();
    Common_Water::Instance().isGame = true;
}

// Play stops at once, before the scene, so progress is not reported during it. A payload without a
// string goes straight to the outcome; the two known tags choose between sinking and breaking, and
// both reach dieOutcome when their tween completes.
void GameRootCtrl_Water::ballDie(const std::string&, const EventData& udata) {
    Common_Water::Instance().isGame = false;
    const std::string* tag = std::get_if<std::string>(&udata);
    if (!tag) {
        dieOutcome();
    } else if (*tag == CollisionName_Water::dead_Panel) {
        staging_ = true;
        sink();
    } else if (*tag == CollisionName_Water::dead_Obstacle) {
        staging_ = true;
        breakApart();
    }
}

void GameRootCtrl_Water::sink() {
    GameSounds::Play(&Game_AudioClip::inwater);
    engine::Transform* ball = ballHolder();
    if (!ball || !CameraRoot) return;
    if (engine::Transform* shark = _obstacle_Shark ? _obstacle_Shark->child(0) : nullptr) {
        // The direction is normalized before its height is dropped, so the shark stops at most 2.5
        // units from the ball. An offset of (3, 4, 0) becomes (0.6, 0.8, 0), then (0.6, 0, 0), and
        // gives 1.5 units.
        Vec3 d = math::normalized(shark->position() - ball->position());
        d.y = 0;
        const Vec3 local = Vec3(ball->localPosition().x, shark->localPosition().y, ball->localPosition().z) + d * 2.5f;
        // lookAt needs a world point while the tween works in local space, so the same target is
        // kept in both forms.
        const Vec3 target = shark->parent() ? shark->parent()->transformPoint(local) : local;
        shark->lookAt(target);
        engine::tween::localMove(*shark, local, 1.2f).target(&shark->gameObject());
    }
    if (_playerBall) playEffectAt(Effect_Spray, _playerBall->position());
    engine::Ref<GameRootCtrl_Water> self(this);
    // The ball sinks two units in 1.5 seconds and the camera root falls with it at one unit a
    // second, about 1.5 in all. The shark's 1.2-second move is over before this one completes and
    // calls dieOutcome.
    engine::tween::localMoveY(*ball, ball->localPosition().y - 2, 1.5f)
        .target(&ball->gameObject())
        .onUpdate([self] {
            if (!self || !self->CameraRoot) return;
            const Vec3 p = self->CameraRoot->localPosition();
            self->CameraRoot->setLocalPosition({p.x, p.y - engine::time().deltaTime, p.z});
        })
        .onComplete([self] {
            if (self) self->dieOutcome();
        });
}

void GameRootCtrl_Water::breakApart() {
    GameSounds::Play(&Game_AudioClip::dieCollision);
    if (_followBall) {
        // The model holds both forms: its first child is the whole ball and "_bodyRoot" the
        // pieces. Switching them gives the break without creating objects, and resetBallPos
        // switches them back.
        if (engine::Transform* whole = _followBall->transform().child(0)) whole->gameObject().setActive(false);
        if (engine::Transform* pieces = _followBall->transform().find("_bodyRoot")) pieces->gameObject().setActive(true);
    }
    if (!CameraRoot) return;
    engine::Ref<GameRootCtrl_Water> self(this);
    // The camera root draws back one unit over two seconds. This tween is also the timer of the
    // scene, since its completion is what leads to the outcome.
    engine::tween::localMove(*CameraRoot, CameraRoot->localPosition() - CameraRoot->forward(), 2)
        .target(&CameraRoot->gameObject())
        .onComplete([self] {
            if (self) self->dieOutcome();
        });
}

void GameRootCtrl_Water::gameWin(const std::string&, const EventData&) {
    Common_Water::Instance().isGame = false;
    if (_playerBall) playEffectAt(Effect_GameWin, _playerBall->position());
    _CameraPoint_Win = _curLevel ? _curLevel->transform().find("PointRoot/CameraPoint_Win") : nullptr;
    if (!CameraRoot || !_CameraPoint_Win) return;
    engine::Ref<GameRootCtrl_Water> self(this);
    // Flies the camera root to the level's win point while the camera itself keeps turning to the
    // ball. The panel waits for the end of the flight, so it does not cover it.
    engine::tween::move(*CameraRoot, _CameraPoint_Win->position(), 1.5f)
        .target(&CameraRoot->gameObject())
        .onUpdate([self] {
            if (self && self->_camera && self->_playerBall) self->_camera->lookAt(self->_playerBall->position());
        })
        .onComplete([self] {
            if (self) openPanel(&Game_UIPanel::GameWinUIPanel, "GameWinUIPanel");
        });
}

// Whatever the rig was staging (a death, a size change, the win flight)
// belongs to the run being left, so it must not finish over the menu.
void GameRootCtrl_Water::stopStaging() {
    staging_ = false;
    // Tweens are killed by the object given to target(), so a new staged tween needs its object in
    // this list or it will outlive the run. The shark's moving part is its first child and is
    // handled separately below.
    for (engine::Transform* part : {_playerBall, ballHolder(), CameraRoot, _camera})
        if (part) engine::tween::kill(&part->gameObject());
    if (engine::Transform* shark = _obstacle_Shark ? _obstacle_Shark->child(0) : nullptr)
        engine::tween::kill(&shark->gameObject());
}

void GameRootCtrl_Water::gameRestarte(const std::string&, const EventData&) {
    // Has to come first: a death tween still running could call dieOutcome later and take a life
    // from the new run.
    stopStaging();
    makeLevel();
    // The idle shake may have been stopped before its end, where the flag is normally cleared, so
    // it is cleared here to let the camera idle again.
    isCameraIdle = false;
    updatePos();
    // False asks for a fresh ball, so a size picked up in the last run does not carry over.
    resetBallPos(false);
    resetCameraPos();
}

void GameRootCtrl_Water::updateBall(const std::string&, const EventData& udata) {
    if (!CameraRoot || !_camera) return;
    // An int payload is a skin being tried on: the model is replaced under the same holder, and
    // the camera and spin stay as they are. It is not written to the player's record here.
    if (const int* skin = std::get_if<int>(&udata)) {
        if (_followBall) engine::destroy(_followBall.get());
        engine::Transform* ball = ballHolder();
        if (!ball) return;
        _followBall = engine::instantiate(BallSkins::Water(*skin), ball);
        if (_playerBall)
            if (auto* controller = _playerBall->gameObject().getComponent<BallController_Water>())
                controller->_followBall = ball;
        return;
    }
    const std::string* value = std::get_if<std::string>(&udata);
    if (!value) return;
    engine::Ref<GameRootCtrl_Water> self(this);
    if (*value == EventName_Water::value_OpenBall) {
        // Stops running tweens first, since an idle shake or a closing move would pull on the
        // camera together with the opening one.
        engine::tween::killAll();
        engine::tween::localMove(*_camera, {0, 0, -1.5f}, 0.5f);
        // The view angle is added to the level's start heading, so the ball is seen from the same
        // side in each level: a start of (0, 90, 0) gives (15, 200, 0). The spin begins when the
        // camera has arrived.
        engine::tween::rotate(*CameraRoot, Vec3(15, 110, 0) + _ballStartRot, 0.5f).onComplete([self] {
            if (self) self->isUpdateBall = true;
        });
    } else if (*value == EventName_Water::value_CloseBall) {
        // The spin stops before the model is turned back to its start angle, otherwise update
        // would go on adding to it. The camera then returns to the values resetCameraPos uses.
        isUpdateBall = false;
        if (_followBall) _followBall->transform().setLocalEulerAngles(_ballStartRot);
        engine::tween::localMove(*_camera, cameraStartPos, 0.7f);
        engine::tween::rotate(*CameraRoot, _ballStartRot, 0.7f);
    }
}

void GameRootCtrl_Water::updateSkyBox(const std::string&, const EventData& udata) {
    if (const int* box = std::get_if<int>(&udata)) {
        const auto& boxes = LoadMgr::Instance().game_SkyBox;
        // An index outside the list, or a list not yet loaded, leaves the present sky in place.
        // Both ends are tested before the cast, because a negative int would become a huge size_t.
        if (boxes && *box >= 0 && *box < static_cast<int>(boxes->Game_SkyBoxlist_Water.size()))
            engine::RenderSettings::get().skybox = boxes->Game_SkyBoxlist_Water[static_cast<size_t>(*box)];
        return;
    }
    const std::string* value = std::get_if<std::string>(&udata);
    if (!value || !CameraRoot || !_camera) return;
    engine::Ref<GameRootCtrl_Water> self(this);
    // Same pattern as the ball preview: the camera moves first, and the slow turn in update starts
    // when the rotation is complete.
    if (*value == EventName_Water::value_OpenSky) {
        engine::tween::killAll();
        engine::tween::localMove(*_camera, cameraSkyBoxPos, 0.5f);
        engine::tween::rotate(*CameraRoot, cameraBallRot + _ballStartRot, 0.5f).onComplete([self] {
            if (self) self->isUpdateSky = true;
        });
    } else if (*value == EventName_Water::value_CloseSky) {
        // The turn is switched off before the camera root is tweened back, so update does not
        // rotate it against the tween.
        isUpdateSky = false;
        engine::tween::localMove(*_camera, cameraStartPos, 0.7f);
        engine::tween::rotate(*CameraRoot, _ballStartRot, 0.7f);
    }
}

void GameRootCtrl_Water::onDestroy() {
    // The effects stand at the top of the scene and not under this root, so they must be destroyed
    // by hand. This comes before the bus check, so it also happens when the bus has gone.
    if (Effect_GameWin) engine::destroy(Effect_GameWin.get());
    if (Effect_Spray) engine::destroy(Effect_Spray.get());
    // The bus may already be gone when the whole scene is torn down.
    auto* bus = engine::scene().findObjectOfType<EventMgr>(true);
    if (!bus) return;
    bus->RemoveListener(EventName_Water::updateSkyBox, event_handler(this, &GameRootCtrl_Water::updateSkyBox));
    bus->RemoveListener(EventName_Water::updateBall, event_handler(this, &GameRootCtrl_Water::updateBall));
    bus->RemoveListener(EventName_Water::gameUpdateBall, event_handler(this, &GameRootCtrl_Water::gameUpdateBall));
    bus->RemoveListener(EventName_Water::addLevelReset, event_handler(this, &GameRootCtrl_Water::addLevelReset));
    bus->RemoveListener(EventName_Water::ballDie, event_handler(this, &GameRootCtrl_Water::ballDie));
    bus->RemoveListener(EventName_Water::gameRestarte, event_handler(this, &GameRootCtrl_Water::gameRestarte));
    bus->RemoveListener(EventName_Water::gameWin, event_handler(this, &GameRootCtrl_Water::gameWin));
}
