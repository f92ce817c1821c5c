#pragma once

#include <string_view>

#include "core/Singleton.h"
#include "engine/math/Math.h"

// Play state of the Sky mode, shared by its level controller, ball and
// panels; never saved.
class Common : public Singleton<Common> {
public:
    bool isGame = false; // a run is in progress
    bool isIdle = false; // the main menu is showing
    int maxLevelNum = 50;

    // Reads back a 3-vector from its text form "(x, y, z)". A part that is
    // missing or not a number reads as 0.
    static engine::Vec3 StChangeV3(std::string_view name);
};
