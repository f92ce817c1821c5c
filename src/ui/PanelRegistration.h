#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the menu and in-game panels, so that templates and the code that
// opens a panel (by its type name) can attach them.
void registerPanelComponents(engine::ComponentRegistry& registry);
