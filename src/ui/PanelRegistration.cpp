#include "ui/PanelRegistration.h"

#include "engine/assets/ComponentRegistry.h"

void registerPanelComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
