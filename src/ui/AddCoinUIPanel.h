#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// Free coins: each rewarded video sends 500 coins flying to the counter.
// Covers the panel that opened it, which it shows again when it closes.
class AddCoinUIPanel : public engine::Component {
public:
    static constexpr int kReward = 500;

    engine::Ref<engine::Text> Root_CoinNum;
    engine::Ref<engine::GameObject> Root_Coin;
    // The panel to show again on closing; set by the opener.
    engine::Ref<engine::GameObject> UIPanel;
    float timeNum = 0;

    void start() override;

    void Btn_videoGet();
    void Btn_back();

private:
    void flyCoins();
};

// The way to free coins from another panel: covered is hidden (not closed),
// the free-coins panel opens over it and shows it again on closing, and the
// click plays.
void openFreeCoinsOver(engine::GameObject& covered);
