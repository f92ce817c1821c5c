#include "engine/assets/EngineComponents.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    // Each engine module adds its registerXComponents(registry) call here.
    (void)registry;
}

} // namespace engine
