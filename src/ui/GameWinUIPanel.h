#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// Ends a won level: a reward of 50 coins, or more after a rewarded video
// at the multiplier under the sweeping arrow; then the level advances, the
// coins fly to the counter, and the main menu opens.
class GameWinUIPanel : public engine::Component {
public:
    engine::Ref<engine::Text> CoinNum;
    engine::Transform* Root_LevelTips = nullptr;
    engine::Ref<engine::Text> Text_getCoin;
    engine::Transform* Root_CoinMultiple = nullptr;
    engine::Ref<engine::GameObject> Btn_VideoGet;
    engine::Ref<engine::GameObject> Root_GetTips;
    engine::Ref<engine::Button> Btn_Close;
    engine::Ref<engine::Button> Root_Coin;
    engine::Transform* arrows = nullptr;
    engine::Transform* CoinIcon = nullptr;
    engine::Transform* icon = nullptr;
    engine::Transform* Root_Key = nullptr;
    int getCoinNum = 50;
    int arrowsIndex = 2;
    int arrowsMultiple = 0;
    int GamePass = 0;
    bool isRight = true;
    float timeNum = 0;

    void awake() override;
    void start() override;

    // One slide of the arrow, then the multiplier it lands on, for ever.
    void updateMultiple();
    // Picks the multiplier and label of arrowsIndex and shows the reward.
    void updateCoin();
    // The level road, the level number and the plain reward.
    void updateProperty();
    // The reward backdrop's endless pulse.
    void BGTween();
    void Btn_VideoGet_But();
    // Advances the level and sends the coins to the counter; runs once.
    void Btn_Close_But();

private:
    void GoldTween();
    void finish();
    void showMoney();
    engine::Text* levelText() const;

    bool closing_ = false;
};
