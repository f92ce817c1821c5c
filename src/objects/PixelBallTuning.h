#pragma once

#include "objects/BallTuning.h"

// The Pixel ball's sprint forces. The Pixel ball presses itself onto a pipe
// at two fifths of the Sky ball's force (the Sky pieces weigh their press
// 50 to 20 against the Pixel ones at the same forward push), and leaves with
// the same kick. Its mass, size and grip live in its game-root template.
struct PixelBallTuning {
    static constexpr float sprintPush = BallTuning::sprintPush;
    static constexpr float sprintPressDown = BallTuning::sprintPressDown * 0.4f;
    static constexpr float sprintExitPush = BallTuning::sprintExitPush;
};
