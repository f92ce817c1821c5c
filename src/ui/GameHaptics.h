#pragma once

// The game's vibrations, through the SDK, while the haptics switch of the
// settings panel is on.
class GameHaptics {
public:
    GameHaptics() = delete;

    // A short buzz, or nothing with haptics off.
    static void Vibrate();
};
