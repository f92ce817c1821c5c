#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PanelOpener.h"

// The hub between levels, shown over the current mode's level while the
// level controller films it: coins, the level numbers, the keys and the way
// to every other panel. There is no start button: the first drag on free
// screen space starts the level.
class MainUIPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> Root_Key;
    engine::Ref<engine::GameObject> Root_LevelTips;
    engine::Ref<engine::Text> CoinNum;
    engine::Ref<engine::Button> Btn_Root_Coin;
    engine::Ref<engine::Button> Btn_Set;
    engine::Ref<engine::Button> Btn_Lottery;
    engine::Ref<engine::Button> Btn_Skin;
    engine::Ref<engine::Button> Btn_Scene;
    // "Bnt_Pattern"; its first child is the mode button.
    engine::Ref<engine::GameObject> Btn_Pattern;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The buttons. The free-coins panel only hides the menu, settings open
    // over it, the others replace it.
    void OpenAddCoin();
    void OpenSet();
    void OpenTurntable();
    void OpenShopSkin();
    void OpenShopSkyBox();
    void OpenPattern();

private:
    bool startGesture() const;
    bool pointerOverUi() const;
    void startLevel();
    // Opens the panel under "UIPanel" and closes the menu; the menu stays
    // when there is no such panel to go to.
    void leaveFor(PanelTemplate panel, std::string_view behaviour);
};
