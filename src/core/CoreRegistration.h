#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the game core's data assets and components with the template
// registry; start-up calls it after the engine's own, before loading content.
void registerCoreTypes(engine::ComponentRegistry& registry);
