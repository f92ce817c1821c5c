#pragma once

#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/Common_Water.h"
#include "core/GameTaye.h"

// Puts the process-wide game state back as a fresh start finds it: no mode
// chosen, no game root, and every mode's play state idle. Game tests each
// start from here (see CleanGameStateEachTest.cpp), so no test can leave a
// mode or a run behind for the next one.
inline void resetGameState() {
    GameTaye::GamePattern.clear();
    GameTaye::GameRoot = nullptr;
    for (bool* flag : {&Common::Instance().isGame, &Common::Instance().isIdle, &Common_Water::Instance().isGame,
                       &Common_Water::Instance().isIdle, &Common_PixelBall::Instance().isGame,
                       &Common_PixelBall::Instance().isIdle})
        *flag = false;
}
