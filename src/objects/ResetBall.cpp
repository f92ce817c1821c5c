/*
 * Handles the ball's first pass through a checkpoint: the respawn position moves just above it,
 * one life is added to Hp_Sky, the record is saved and updateResetBall is emitted. Until then
 * update spins _ball, which is destroyed once the checkpoint is taken.
 */
#include "objects/ResetBall.h"

#include <algorithm>

#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "level/GameRootCtrl.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"

void ResetBall::update() {
    if (_ball) _ball->transform().rotate({0, speed * engine::time().deltaTime, 0});
}

void ResetBall::onTriggerEnter(engine::Collider& other) {
    if (isGet || !other.gameObject().compareTag("Player")) return;
    GameSounds::Play(&Game_AudioClip::spawnPoint);
    isGet = true;
    if (GameRootCtrl* ctrl = _gameRootCtrl.get()) {
        ctrl->_ballStartPos = transform().position() + engine::Vec3(0, 0.6f, 0);
        // The rotation comes from the parent; without one the controller keeps its earlier
        // _ballStartRot.
        if (engine::Transform* anchor = transform().parent())
            ctrl->_ballStartRot = anchor->localEulerAngles();
    }
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.Hp_Sky += 1;
    TipsNotice::Show();
    // Capped before the save and the event, so neither carries a sixth life: a ball arriving with
    // 5 gets 6 above and leaves with 5.
    record.Hp_Sky = std::min(record.Hp_Sky, 5);
    record.SaveGame_Data();
    EventMgr::Instance().Emit(EventName::updateResetBall);
    if (_ball) engine::destroy(_ball.get());
}
