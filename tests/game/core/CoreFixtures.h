#pragma once

#include <string>

#include "core/CoreRegistration.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Resources.h"

// The small catalogs, templates, sounds and levels of the core tests.
inline const std::string kCoreFixtures = std::string(ROLLWAY_TEST_DATA) + "/game";

// Registers the engine's and the core's types (once) and points the
// resources at the core fixtures with an empty cache.
inline void useCoreFixtures() {
    static const bool registered = [] {
        engine::registerEngineComponents(engine::ComponentRegistry::instance());
        registerCoreTypes(engine::ComponentRegistry::instance());
        return true;
    }();
    (void)registered;
    engine::Resources::setRoots({kCoreFixtures});
}
