/*
 * Ties the names used in templates to the level controller classes and to the five fields that a
 * template can fill in on each of them. The string keys are independent of the C++ names, so
 * renaming a member here does not rename its key.
 */
#include "level/LevelRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "level/GameRootCtrl.h"
#include "level/GameRootCtrl_PixelBall.h"
#include "level/GameRootCtrl_Water.h"

void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<GameRootCtrl>("GameRootCtrl")
        .field("_ballStartPos", &GameRootCtrl::_ballStartPos)
        .field("_ballStartRot", &GameRootCtrl::_ballStartRot)
        .field("isUpdateSky", &GameRootCtrl::isUpdateSky)
        .field("isUpdateBall", &GameRootCtrl::isUpdateBall)
        .field("isCameraIdle", &GameRootCtrl::isCameraIdle);
    registry.add<GameRootCtrl_PixelBall>("GameRootCtrl_PixelBall")
        .field("_ballStartPos", &GameRootCtrl_PixelBall::_ballStartPos)
        .field("_ballStartRot", &GameRootCtrl_PixelBall::_ballStartRot)
        .field("isUpdateSky", &GameRootCtrl_PixelBall::isUpdateSky)
        .field("isUpdateBall", &GameRootCtrl_PixelBall::isUpdateBall)
        .field("isCameraIdle", &GameRootCtrl_PixelBall::isCameraIdle);
    // This controller derives from BallStartPose directly rather than from GameRootRig, so its
    // three flags are separate members that merely share their names with the rig's.
    registry.add<GameRootCtrl_Water>("GameRootCtrl_Water")
        .field("_ballStartPos", &GameRootCtrl_Water::_ballStartPos)
        .field("_ballStartRot", &GameRootCtrl_Water::_ballStartRot)
        .field("isUpdateSky", &GameRootCtrl_Water::isUpdateSky)
        .field("isUpdateBall", &GameRootCtrl_Water::isUpdateBall)
        .field("isCameraIdle", &GameRootCtrl_Water::isCameraIdle);
}
