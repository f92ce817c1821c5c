#pragma once

namespace engine {
class ComponentRegistry;
}

// Everything the game's content can name: the engine's types, the SDK's and
// the game's own. Called once, before any content is loaded.
void registerGameTypes(engine::ComponentRegistry& registry);
