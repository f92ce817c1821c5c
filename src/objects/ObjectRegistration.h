#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the ball controllers, pickups, checkpoints and obstacles with
// the template registry, each with its public fields.
void registerObjectComponents(engine::ComponentRegistry& registry);
