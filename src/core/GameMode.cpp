/*
 * Ties each mode's pattern text to its scene template and level controller, and uses that to
 * replace the game root or to prepare a switch. PrepareSwitch may come first and hands LoadMgr the
 * paths of the roots and first levels; SwitchMode then builds the new root and records the
 * pattern. LoadMgr's game_Template has to be set for a root or its path to come out.
 */
#include "core/GameMode.h"

#include <array>

#include "core/AttachByName.h"
#include "core/Common.h"
#include "core/GameTaye.h"
#include "core/LevelIndex.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "level/GameRootCtrl_PixelBall.h"
#include "level/GameRootCtrl_Water.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"

namespace {

// The controller is given as text because attachByName looks it up in the component registry, so
// it has to match the registered name.
const std::array<GameMode::Entry, 3> kModes{{
    {GameMode::Sky, &Game_Template::SkyGameScene, "GameRootCtrl"},
    {GameMode::Water, &Game_Template::WaterGameScene, "GameRootCtrl_Water"},
    {GameMode::Pixel, &Game_Template::PixelGameScene, "GameRootCtrl_PixelBall"},
}};

} // namespace

const GameMode::Entry* GameMode::Find(std::string_view pattern) {
    for (const Entry& mode : kModes)
        if (pattern == mode.pattern) return &mode;
    return nullptr;
}

engine::GameObject* GameMode::RebuildGameRoot(std::string_view pattern) {
    const Entry* mode = Find(pattern);
    if (!mode) return nullptr;
    if (engine::GameObject* old = GameTaye::GameRoot.get()) engine::destroy(old);
    // Cleared at once, so that GameRoot does not lead to the old root while the new one is being
    // made.
    GameTaye::GameRoot = nullptr;

    // A root prepared with the mode's first levels (PrepareSwitch, the
    // loading bar) is taken in like them.
    LoadMgr& loads = LoadMgr::Instance();
    const auto& templates = loads.game_Template;
    // The arrow binds tighter than .*, so the mode's member pointer is read first and then applied
    // to the template asset.
    engine::GameObject* root = templates ? loads.instantiateLevel((*templates).*mode->rootTemplate, nullptr) : nullptr;
    GameTaye::GameRoot = root;
    if (root) attachByName(*root, mode->levelController);
    return root;
}

void GameMode::SwitchMode(std::string_view pattern) {
    if (!Find(pattern)) return;
    RebuildGameRoot(pattern);
    // Set after the rebuild, so code that runs while the root and its controller are made still
    // sees the previous pattern.
    GameTaye::GamePattern = pattern;
}

std::vector<int> GameMode::LevelsShownFirst(std::string_view pattern) {
    const PlayerDataMgr& record = PlayerDataMgr::Instance();
    if (pattern == Sky) return skyLevelsShown(record.Gamepass_Sky, Common::Instance().maxLevelNum);
    if (pattern == Water) return {GameRootCtrl_Water::levelIndex(record.Gamepass_water)};
    if (pattern == Pixel) return {GameRootCtrl_PixelBall::levelIndex(record.Gamepass_pixel)};
    return {};
}

std::string GameMode::RootPath(std::string_view pattern) {
    const Entry* mode = Find(pattern);
    const auto& templates = LoadMgr::Instance().game_Template;
    if (!mode || !templates) return {};
    const auto& root = (*templates).*mode->rootTemplate;
    return root ? root->path() : std::string();
}

void GameMode::PrepareSwitch(const std::vector<std::string_view>& patterns) {
    // Letting go makes no LoadMgr, which may be gone with a closing scene.
    if (patterns.empty()) {
        auto* loads = engine::scene().findObjectOfType<LoadMgr>();
        if (loads && !loads->isDestroying()) loads->Switch_Prepare({});
        return;
    }
    std::vector<std::string> paths;
    for (std::string_view pattern : patterns) {
        // Without the template asset the root's path is empty and is left out, yet the mode's
        // levels are still listed.
        if (std::string root = RootPath(pattern); !root.empty()) paths.push_back(std::move(root));
        for (int name : LevelsShownFirst(pattern)) paths.push_back(LoadMgr::Level_Path(pattern, name));
    }
    LoadMgr::Instance().Switch_Prepare(std::move(paths));
}
