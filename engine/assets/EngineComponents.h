#pragma once

namespace engine {

class ComponentRegistry;

// Registers every engine component and enum that templates can name. The
// game registers its own after this, before loading any content.
void registerEngineComponents(ComponentRegistry& registry);

} // namespace engine
