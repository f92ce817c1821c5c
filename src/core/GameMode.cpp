#include "core/GameMode.h"

#include <array>

#include "core/AttachByName.h"
#include "core/GameTaye.h"
#include "core/LoadMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"

namespace {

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
    GameTaye::GameRoot = nullptr;

    const auto& templates = LoadMgr::Instance().game_Template;
    engine::GameObject* root = templates ? engine::instantiate((*templates).*mode->rootTemplate) : nullptr;
    GameTaye::GameRoot = root;
    if (root) attachByName(*root, mode->levelController);
    return root;
}

void GameMode::SwitchMode(std::string_view pattern) {
    if (!Find(pattern)) return;
    RebuildGameRoot(pattern);
    GameTaye::GamePattern = pattern;
}
