#include "level/LevelRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "level/GameRootCtrl.h"

void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<GameRootCtrl>("GameRootCtrl")
        .field("_ballStartPos", &GameRootCtrl::_ballStartPos)
        .field("_ballStartRot", &GameRootCtrl::_ballStartRot)
        .field("isUpdateSky", &GameRootCtrl::isUpdateSky)
        .field("isUpdateBall", &GameRootCtrl::isUpdateBall)
        .field("isCameraIdle", &GameRootCtrl::isCameraIdle);
}
