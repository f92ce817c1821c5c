/*
 * Looks the settings up in the current engine on each call.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace engine {

RenderSettings& RenderSettings::get() { return Engine::current().subsystem<RenderSettings>(); }

} // namespace engine
