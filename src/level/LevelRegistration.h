#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the level controllers with the template registry.
void registerLevelComponents(engine::ComponentRegistry& registry);
