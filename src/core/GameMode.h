#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game_Template.h"
#include "engine/assets/Template.h"

namespace engine {
class GameObject;
}

// What each mode name selects: its game-root template and its level
// controller. (Its play-state record is Common, Common_Water or
// Common_PixelBall.)
//
// Level controllers are attached by their registered component names, so a
// controller takes part as soon as its module registers it with the
// component registry; until then a rebuilt root has no controller.
class GameMode {
public:
    GameMode() = delete;

    static constexpr const char* Sky = "Game_Sky";
    static constexpr const char* Water = "Game_Water";
    static constexpr const char* Pixel = "Game_Pixel";

    struct Entry {
        const char* pattern;
        std::shared_ptr<const engine::Template> Game_Template::*rootTemplate;
        const char* levelController;
    };
    // Null for a name that is not a mode.
    static const Entry* Find(std::string_view pattern);

    // Destroys the current game root, instantiates the mode's root with no
    // parent, records it in GameTaye::GameRoot and attaches the mode's level
    // controller. The shops use this alone, without changing the mode.
    static engine::GameObject* RebuildGameRoot(std::string_view pattern);
    // The rebuild, then GameTaye::GamePattern set to the mode.
    static void SwitchMode(std::string_view pattern);
    // The 0-based levels the mode's root shows first at the record's pass
    // counts (as named for LoadMgr's _Res_Load of the mode).
    static std::vector<int> LevelsShownFirst(std::string_view pattern);
    // The path of the mode's root template; empty without one.
    static std::string RootPath(std::string_view pattern);
    // Has LoadMgr prepare the roots and the levels these modes show first, for a switch
    // the player may be about to make, in place of those asked for before:
    // an empty list lets go of them.
    static void PrepareSwitch(const std::vector<std::string_view>& patterns);
};
