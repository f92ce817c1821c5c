/*
 * Shows a spinning display ball and, on the player's first touch, hides it and asks the player's
 * BallSizeChange_Water for the matching size. ballType selects both the model shown and the size
 * name sent. updateBall() creates the display ball, and without one the two callbacks do nothing.
 * _isEat stops the spin and blocks a second pickup.
 */
#include "objects/Obj_UpdateBall_Water.h"

#include <memory>
#include <vector>

#include "core/BallTypeName_Water.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "objects/BallSizeChange_Water.h"
#include "objects/BallSkins.h"
#include "objects/GameSounds.h"

namespace {

// Returns null for an unknown type, or for types 1 and 2 while game_Ball is null; updateBall()
// then leaves any existing display ball alone.
std::shared_ptr<const engine::Template> displayModel(int ballType) {
    const auto& balls = LoadMgr::Instance().game_Ball;
    switch (ballType) {
    case 0: return BallSkins::Water(PlayerDataMgr::Instance().NowplayerSkin_water);
    case 1: return balls ? balls->Small_water : nullptr;
    case 2: return balls ? balls->Big_water : nullptr;
    default: return nullptr;
    }
}

// Uses the same numbering as displayModel(), so the two switches must change together. Null means
// no size change is requested.
const char* sizeName(int ballType) {
    switch (ballType) {
    case 0: return BallTypeName_Water::normalBall;
    case 1: return BallTypeName_Water::smallBall;
    case 2: return BallTypeName_Water::bigBall;
    default: return nullptr;
    }
}

} // namespace

void Obj_UpdateBall_Water::updateBall() {
    if (auto model = displayModel(ballType)) {
        // A level set up again replaces the display ball rather than
        // leaving the old one standing beside it.
        if (_ball) engine::destroy(_ball.get());
        _ball = engine::instantiate(model, &transform());
        if (_ball) _ball->transform().setLocalPosition({0, 1, 0});
    }
    _effect = transform().find("Effect_ResetBall");
}

void Obj_UpdateBall_Water::update() {
    if (_ball && !_isEat) _ball->transform().rotate({0, speed * engine::time().deltaTime, 0});
}

void Obj_UpdateBall_Water::onTriggerEnter(engine::Collider& other) {
    if (_isEat || !_ball || !other.gameObject().compareTag("Player")) return;
    GameSounds::Play(&Game_AudioClip::updateBall);
    _ballController = other.gameObject().getComponent<BallSizeChange_Water>();
    _ball->setActive(false);
    // Switches off the effect's children, not the effect object itself.
    if (_effect)
        for (engine::Transform* child : _effect->children()) child->gameObject().setActive(false);
    _isEat = true;
    const char* size = sizeName(ballType);
    if (_ballController && size) _ballController->gameUpdateBall(size, transform().position());
}
