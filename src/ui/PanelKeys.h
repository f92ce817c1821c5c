#pragma once

#include "engine/core/Component.h"

// The desktop's keys for the panels: Esc takes the way back on the topmost
// panel (the HUD's pause, a panel's close or "no thanks", the pause panel's
// resume), Enter its main offer (resume, claim, revive, get coins). A panel
// takes part through the names its buttons already have; a button counts
// only where a click could reach it now, so a panel or an ad on top holds
// the keys back from the panels beneath as it holds the pointer.
class PanelKeys : public engine::Component {
public:
    void update() override;
};
