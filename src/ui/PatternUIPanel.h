#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

// The mode choice. Another mode than the current one replaces the game root
// with that mode's; either way the main menu opens again, in the chosen mode.
class PatternUIPanel : public engine::Component {
public:
    // Each one's first child is the button that picks the mode.
    engine::Ref<engine::GameObject> Game_Sky;
    engine::Ref<engine::GameObject> Game_Pixel;
    engine::Ref<engine::GameObject> Game_Water;
    engine::Ref<engine::Button> But_Black;

    void start() override;
    void onDestroy() override;

    void PlayGame_Sky();
    void PlayGame_Water();
    void PlayGame_Pixel();
    void Btn_Black();

private:
    void play(std::string_view pattern);
};
