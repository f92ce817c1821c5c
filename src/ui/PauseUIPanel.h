#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Holds the game frozen (time scale 0) until the player resumes the level
// or abandons it for the main menu.
class PauseUIPanel : public engine::Component {
public:
    // The HUD that opened this panel; set by the HUD.
    engine::Ref<engine::GameObject> GameUIPanel;

    void start() override;

    void Btn_returnMain();
    void Btn_continueGame();
};
