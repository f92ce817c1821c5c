#pragma once

#include "core/GameTypes.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"

// The game as it ships: every component type content may name, registered
// once per test program as start-up does, and the assets loaded from the
// generated folder first, then the source folder.
inline void useShippedGame() {
    static const bool registered = [] {
        registerGameTypes(engine::ComponentRegistry::instance());
        return true;
    }();
    (void)registered;
    engine::Resources::setRoots({ROLLWAY_GENERATED_ASSETS, ROLLWAY_SOURCE_ASSETS});
}
