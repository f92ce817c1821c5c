/*
 * Gives the bots their view of a Sky run, read afresh from the game at each call. root() finds
 * GameRootCtrl on the shared game root; the ball, its body and its controller are reached from
 * there, and steering() passes on what that controller holds at the moment. The setters go the
 * other way and change the player's record, which the game shares. Callers should wait for
 * ready(), since before that the getters may answer null or a default.
 */
#include "bot/SkyBotLevel.h"

#include "core/Common.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "level/GameRootCtrl.h"
#include "objects/BallController.h"

namespace {

BallController* controllerOf(engine::Transform* ball) {
    return ball ? ball->gameObject().getComponent<BallController>() : nullptr;
}

} // namespace

GameRootCtrl* SkyBotLevel::root() const {
    // Looked up on each call, so a game root that has been replaced is picked up without any
    // notice to this object.
    engine::GameObject* root = GameTaye::GameRoot.get();
    return root ? root->getComponent<GameRootCtrl>() : nullptr;
}

const char* SkyBotLevel::pattern() const { return GameMode::Sky; }

// Short-circuiting guards each step: no member is read through a null `r`, and the controller is
// looked up only for a ball that exists.
bool SkyBotLevel::ready() const {
    const GameRootCtrl* r = root();
    return r && r->_curLevel && r->_endObj && r->_playerBall && r->CameraRoot && r->_camera && ballBody() &&
           controllerOf(r->_playerBall);
}

engine::GameObject* SkyBotLevel::level() const {
    GameRootCtrl* r = root();
    return r ? r->_curLevel.get() : nullptr;
}

engine::Transform* SkyBotLevel::ball() const {
    GameRootCtrl* r = root();
    return r ? r->_playerBall : nullptr;
}

engine::Rigidbody* SkyBotLevel::ballBody() const {
    engine::Transform* b = ball();
    return b ? b->gameObject().getComponent<engine::Rigidbody>() : nullptr;
}

float SkyBotLevel::ballRadius() const {
    engine::Transform* b = ball();
    const auto* sphere = b ? b->gameObject().getComponent<engine::SphereCollider>() : nullptr;
    // The default for a ball that is absent or has no sphere collider.
    return sphere ? sphere->radius() : 0.45f;
}

engine::Transform* SkyBotLevel::cameraRoot() const {
    GameRootCtrl* r = root();
    return r ? r->CameraRoot : nullptr;
}

engine::Transform* SkyBotLevel::camera() const {
    GameRootCtrl* r = root();
    return r ? r->_camera : nullptr;
}

engine::Vec3 SkyBotLevel::goal() const {
    GameRootCtrl* r = root();
    // Without a goal object this gives the origin, which is also a possible place for a goal.
    if (!r || !r->_endObj) return engine::Vec3(0.0f);
    // The next gate's floor, at the height of the ball's centre.
    return r->_endObj->position() + r->_endObj->up() * ballRadius();
}

bool SkyBotLevel::running() const { return Common::Instance().isGame; }

BotLevel::Steering SkyBotLevel::steering() const {
    const BallController* c = controllerOf(ball());
    // No controller gives a default Steering, not an error.
    if (!c) return {};
    // Filled by position, so a reordering of Steering's members has to be followed here.
    return {c->SprintBool, c->isGround, c->initial_torque, c->forceScale};
}

int SkyBotLevel::passCount() const { return PlayerDataMgr::Instance().Gamepass_Sky; }

void SkyBotLevel::setPassCount(int pass) const { PlayerDataMgr::Instance().Gamepass_Sky = pass; }

void SkyBotLevel::setLives(int lives) const { PlayerDataMgr::Instance().Hp_Sky = lives; }

int SkyBotLevel::levelCount() const { return Common::Instance().maxLevelNum; }
