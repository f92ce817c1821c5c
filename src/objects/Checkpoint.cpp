/*
 * Spins a display ball and, at the first touch by the player, moves the respawn pose here, grants
 * a life, saves and announces it. Once isGet is set, later touches do nothing.
 */
#include "objects/Checkpoint.h"

#include <algorithm>

#include "core/EventMgr.h"
#include "core/EventName.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "level/BallStartPose.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void Checkpoint::update() {
    if (_ball) _ball->transform().rotate({0, speed * engine::time().deltaTime, 0});
}

void Checkpoint::onTriggerEnter(engine::Collider& other) {
    if (isGet || !other.gameObject().compareTag("Player")) return;
    GameSounds::Play(&Game_AudioClip::spawnPoint);
    isGet = true;
    if (BallStartPose* ctrl = _gameRootCtrl.get()) {
        ctrl->_ballStartPos = transform().position() + engine::Vec3(0, 0.6f, 0);
        if (engine::Transform* anchor = transform().parent()) ctrl->_ballStartRot = anchor->localEulerAngles();
    }
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    int& lives = record.*lives_;
    lives += 1;
    TipsNotice::Show("GetHp");
    // The reference points into the record itself, so 5 goes to 6 and is capped back to 5 before
    // saving.
    lives = std::min(lives, 5);
    record.SaveGame_Data();
    EventMgr::Instance().Emit(EventName::updateResetBall);
    if (_ball) engine::destroy(_ball.get());
}
