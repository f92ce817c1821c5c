#pragma once

// Resource package names of the Pixel mode.
struct ABName_PixelBall {
    static constexpr const char* ball = "ball_pixel";
    static constexpr const char* level = "level_pixel";
    static constexpr const char* music = "music";
    static constexpr const char* skyBox = "skybox";
    static constexpr const char* effect = "effect";
};
