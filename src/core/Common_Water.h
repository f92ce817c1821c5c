#pragma once

#include "core/Singleton.h"

// Play state of the Water mode; never saved.
class Common_Water : public Singleton<Common_Water> {
public:
    bool isGame = false; // a run is in progress
    bool isIdle = false; // the main menu is showing
    int maxLevelNum = 23;
};
