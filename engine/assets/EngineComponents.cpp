/*
 * Runs the audio, physics, render and UI registrations in turn on the caller's registry, so a
 * module gets its types in through this function only if it is called here.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    // Each engine module adds its registerXComponents(registry) call here.
    registerAudioComponents(registry);
    registerPhysicsComponents(registry);
    registerRenderComponents(registry);
    registerUiComponents(registry);
}

} // namespace engine
