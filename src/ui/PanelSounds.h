#pragma once

// Sounds every panel plays.
class PanelSounds {
public:
    PanelSounds() = delete;

    // The button click, uiClick.
    static void Click();
    // The current mode's background music from its start, looping:
    // BgMusic_Water in Water, BgMusic otherwise.
    static void ModeMusic();
};
