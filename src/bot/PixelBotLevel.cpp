/*
 * Answers the bots' questions about a Pixel run by reading the live game objects and singletons at
 * each call. Level, ball, camera and goal are reached through root(), which looks up the mode's
 * controller on GameTaye::GameRoot; pass count, lives and the running flag come straight from the
 * singletons. Nothing is cached here, so a change of level needs no reset. Where a link of the
 * chain is missing the getters give null, zero or a default, and ready() tells when the chain is
 * whole.
 */
#include "bot/PixelBotLevel.h"

#include "core/Common_PixelBall.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "level/GameRootCtrl_PixelBall.h"
#include "objects/BallController_PixelBall.h"

namespace {

BallController_PixelBall* controllerOf(engine::Transform* ball) {
    return ball ? ball->gameObject().getComponent<BallController_PixelBall>() : nullptr;
}

} // namespace

GameRootCtrl_PixelBall* PixelBotLevel::root() const {
    engine::GameObject* root = GameTaye::GameRoot.get();
    return root ? root->getComponent<GameRootCtrl_PixelBall>() : nullptr;
}

const char* PixelBotLevel::pattern() const { return GameMode::Pixel; }

// The order matters: `r` is tested before its members are read, and the ball before its body and
// controller are looked up.
bool PixelBotLevel::ready() const {
    const GameRootCtrl_PixelBall* r = root();
    return r && r->_curLevel && r->_endObj && r->_playerBall && r->CameraRoot && r->_camera && ballBody() &&
           controllerOf(r->_playerBall);
}

engine::GameObject* PixelBotLevel::level() const {
    GameRootCtrl_PixelBall* r = root();
    return r ? r->_curLevel.get() : nullptr;
}

engine::Transform* PixelBotLevel::ball() const {
    GameRootCtrl_PixelBall* r = root();
    return r ? r->_playerBall : nullptr;
}

engine::Rigidbody* PixelBotLevel::ballBody() const {
    engine::Transform* b = ball();
    return b ? b->gameObject().getComponent<engine::Rigidbody>() : nullptr;
}

float PixelBotLevel::ballRadius() const {
    engine::Transform* b = ball();
    const auto* sphere = b ? b->gameObject().getComponent<engine::SphereCollider>() : nullptr;
    // Used when there is no ball or it has no sphere collider, so goal() still gets a usable
    // height.
    return sphere ? sphere->radius() : 0.4f;
}

engine::Transform* PixelBotLevel::cameraRoot() const {
    GameRootCtrl_PixelBall* r = root();
    return r ? r->CameraRoot : nullptr;
}

engine::Transform* PixelBotLevel::camera() const {
    GameRootCtrl_PixelBall* r = root();
    return r ? r->_camera : nullptr;
}

engine::Vec3 PixelBotLevel::goal() const {
    GameRootCtrl_PixelBall* r = root();
    // A zero vector can't be told from a goal at the origin, so ready() has to be asked first.
    if (!r || !r->_endObj) return engine::Vec3(0.0f);
    // The pad under the UFO, at the height of the ball's centre.
    return r->_endObj->position() + r->_endObj->up() * ballRadius();
}

bool PixelBotLevel::running() const { return Common_PixelBall::Instance().isGame; }

BotLevel::Steering PixelBotLevel::steering() const {
    const BallController_PixelBall* c = controllerOf(ball());
    if (!c) return {};
    // The values fill Steering by position: their order must follow its declaration.
    return {c->SprintBool, c->isGround, c->initial_torque, c->forceScale, true};
}

int PixelBotLevel::passCount() const { return PlayerDataMgr::Instance().Gamepass_pixel; }

// Const because it changes the shared record, not this object; it assigns the field and does not
// ask for a save.
void PixelBotLevel::setPassCount(int pass) const { PlayerDataMgr::Instance().Gamepass_pixel = pass; }

void PixelBotLevel::setLives(int lives) const { PlayerDataMgr::Instance().Hp_pixel = lives; }

int PixelBotLevel::levelCount() const { return Common_PixelBall::Instance().maxLevelNum; }
