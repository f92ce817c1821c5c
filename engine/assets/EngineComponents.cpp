#include "engine/assets/EngineComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    // Each engine module adds its registerXComponents(registry) call here.
    registerAudioComponents(registry);
}

} // namespace engine
