#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// Opens when the ball dies with no life left: a rewarded video revives with
// five lives, giving up returns to the main menu, and a detour leads to the
// free-coins panel.
class GameLoseUIPanel : public engine::Component {
public:
    // The level number: first child of the first child of the third child.
    engine::Ref<engine::Text> GamePass;

    void awake() override;
    void start() override;

    void Btn_VideoGet();
    void Btn_Close();
    void But_addCoin();

private:
    void revive();
};
