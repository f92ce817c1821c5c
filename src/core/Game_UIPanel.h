/*
 * A plain record of shared panel templates, held by LoadMgr in game_UIPanel. Callers name a panel
 * by pointer to member, as in &Game_UIPanel::MainUIPanel, so a new panel needs the same member
 * type.
 */
#pragma once

#include <memory>

#include "engine/assets/Template.h"

// Panel templates; the code that opens a panel attaches its behaviour.
struct Game_UIPanel {
    std::shared_ptr<const engine::Template> MainUIPanel;
    // Stays held after the loading screen is destroyed; LoadingUIPanel then releases its picture's
    // texture from the GPU.
    std::shared_ptr<const engine::Template> LoadingUIPanel;
    std::shared_ptr<const engine::Template> SetUIPanel;
    std::shared_ptr<const engine::Template> PauseUIPanel;
    std::shared_ptr<const engine::Template> OpenBoxUIPanel;
    std::shared_ptr<const engine::Template> UnlockUIPanel;
    std::shared_ptr<const engine::Template> GameUIPanel;
    std::shared_ptr<const engine::Template> GameWinUIPanel;
    std::shared_ptr<const engine::Template> GameLoseUIPanel;
    std::shared_ptr<const engine::Template> AddCoinUIPanel;
    std::shared_ptr<const engine::Template> CoinTweenUIPanel;
    std::shared_ptr<const engine::Template> TurntableUIPanel;
    std::shared_ptr<const engine::Template> PatternUIPanel;
    std::shared_ptr<const engine::Template> ShopSkinUIPanel;
    std::shared_ptr<const engine::Template> TipsUIPanel;
};
