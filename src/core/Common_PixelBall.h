#pragma once

#include <string_view>

#include "core/Common.h"
#include "core/Singleton.h"
#include "engine/math/Math.h"

// Play state of the Pixel mode; never saved.
class Common_PixelBall : public Singleton<Common_PixelBall> {
public:
    bool isGame = false; // a run is in progress
    bool isIdle = false; // the main menu is showing
    int maxLevelNum = 53;
    // The camera's resting local position during a run: the level
    // controller's resting pose, high enough that a camera swung out over a
    // track's wall still looks down past the wall at the ball.
    engine::Vec3 cameraStartPos{0.0f, 2.0f, -3.5f};

    static engine::Vec3 StChangeV3(std::string_view name) { return Common::StChangeV3(name); }
};
