/*
 * Registers the marker component and its three fields by name, so data can fill them.
 */
#include "bot/BotMarker.h"

#include "engine/assets/ComponentRegistry.h"

void registerBotTypes(engine::ComponentRegistry& registry) {
    registry.add<BotMarker>("BotMarker")
        .field("action", &BotMarker::action)
        .field("speed", &BotMarker::speed)
        .field("target", &BotMarker::target);
}
