/*
 * Fills one component registry with the engine's types, then the SDK's and the game's, by calling
 * each module's registration in turn. A module's types join the registry through its call here, so
 * a new module needs one.
 */
#include "core/GameTypes.h"

#include "bot/BotMarker.h"
#include "core/CoreRegistration.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "level/LevelRegistration.h"
#include "objects/ObjectRegistration.h"
#include "sdk/SdkComponents.h"
#include "ui/PanelRegistration.h"
#include "ui/UiEffectRegistration.h"

void registerGameTypes(engine::ComponentRegistry& registry) {
    engine::registerEngineComponents(registry);
    registerSdkComponents(registry);
    registerCoreTypes(registry);
    registerObjectComponents(registry);
    registerLevelComponents(registry);
    registerPanelComponents(registry);
    registerUiEffects(registry);
    registerBotTypes(registry);
}
