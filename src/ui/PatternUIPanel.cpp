#include "ui/PatternUIPanel.h"

#include <string_view>
#include <vector>

#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "ui/ButtonHook.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelSounds.h"

void PatternUIPanel::start() {
    PanelAds::ShowBanner();
    PanelAds::ShowSwitchedInterstitial("isInterstitial_Pattern");

    engine::Scene& scene = engine::scene();
    Game_Sky = scene.find("Game_Sky");
    Game_Pixel = scene.find("Game_Pixel");
    Game_Water = scene.find("Game_Water");
    engine::GameObject* close = scene.find("But_Black");
    But_Black = buttonOn(close ? &close->transform() : nullptr);

    const auto choice = [](const engine::Ref<engine::GameObject>& mode) {
        return buttonOn(mode ? mode->transform().child(0) : nullptr);
    };
    hookButton(choice(Game_Sky), this, &PatternUIPanel::PlayGame_Sky);
    hookButton(choice(Game_Pixel), this, &PatternUIPanel::PlayGame_Pixel);
    hookButton(choice(Game_Water), this, &PatternUIPanel::PlayGame_Water);
    hookButton(But_Black.get(), this, &PatternUIPanel::Btn_Black);

    // The modes the player may switch to have their first levels made while
    // the panel shows, so that the switch takes them in.
    std::vector<std::string_view> others;
    for (std::string_view mode : {GameMode::Sky, GameMode::Water, GameMode::Pixel})
        if (mode != GameTaye::GamePattern) others.push_back(mode);
    GameMode::PrepareSwitch(others);
}

// Whichever way the panel goes, the modes not picked are let go of.
void PatternUIPanel::onDestroy() { GameMode::PrepareSwitch({}); }

void PatternUIPanel::PlayGame_Sky() { play(GameMode::Sky); }
void PatternUIPanel::PlayGame_Water() { play(GameMode::Water); }
void PatternUIPanel::PlayGame_Pixel() { play(GameMode::Pixel); }

void PatternUIPanel::play(std::string_view pattern) {
    PanelSounds::Click();
    // The controller is attached while the old mode is still current.
    if (GameTaye::GamePattern != pattern) GameMode::SwitchMode(pattern);
    // The chosen mode is the current one now, so this is its music.
    PanelSounds::ModeMusic();
    engine::destroy(&gameObject());
    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
}

void PatternUIPanel::Btn_Black() {
    engine::destroy(&gameObject());
    PanelSounds::Click();
    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
}
