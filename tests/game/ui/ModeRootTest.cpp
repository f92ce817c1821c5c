/*
 * Switches the launched game through its Water, Pixel and Sky modes and checks that each mode's
 * table entry, component registry and built root agree on the level controller.
 */
#include <algorithm>
#include <string>

#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/TypeName.h"
#include "game/ui/MenuFixture.h"

namespace {

using ModeRootTest = MenuTest;

// The shipped game, not a fixture: each mode's controller is registered and
// really sits on the root its mode builds.
TEST_F(ModeRootTest, EachModesRootCarriesItsRegisteredLevelController) {
    for (const char* pattern : {GameMode::Water, GameMode::Pixel, GameMode::Sky}) {
        // The same checks run for each mode, so the trace tells which one failed.
        SCOPED_TRACE(pattern);
        const GameMode::Entry* mode = GameMode::Find(pattern);
        ASSERT_NE(mode, nullptr);
        EXPECT_NE(engine::ComponentRegistry::instance().findComponent(mode->levelController), nullptr)
            << mode->levelController << " is not registered";
        GameMode::SwitchMode(pattern);
        // The root is read after a full frame has run on the new mode.
        frame();
        engine::GameObject* root = GameTaye::GameRoot.get();
        ASSERT_NE(root, nullptr);
        const auto& components = root->components();
        EXPECT_TRUE(std::any_of(components.begin(), components.end(), [&](const auto& component) {
            // typeid of the dereferenced component gives its dynamic type, whose short name must
            // equal the string in the mode's entry.
            return engine::shortTypeName(typeid(*component)) == mode->levelController;
        })) << rootName() << " has no " << mode->levelController;
    }
}

} // namespace
