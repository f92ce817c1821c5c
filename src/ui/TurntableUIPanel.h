#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The prize wheel: eight coin prizes, one spin per rewarded video. The wheel
// turns ten times and a little more in 5 s, stops on a prize drawn
// uniformly, and the coins fly to the counter.
class TurntableUIPanel : public engine::Component {
public:
    static constexpr float kSpinSeconds = 5;
    static constexpr int kFullTurns = 10;

    std::array<int, 8> TurntableNum{100, 500, 200, 800, 300, 1000, 600, 2000};
    engine::Ref<engine::GameObject> Root_Coin;
    engine::Ref<engine::Text> Root_CoinText;
    engine::Ref<engine::GameObject> Btn_close;
    engine::Ref<engine::GameObject> Btn_start;
    engine::Ref<engine::GameObject> Root_Turntable;
    int _rewardAngle = 0;
    int rewardIndex = 0;
    float timeNum = 0;

    // The wheel's z angle at the end of a spin from currentAngle that wins
    // segment: always forward (clockwise, so downwards in degrees), ten full
    // turns and less than one more, and landing on -(angle x segment +
    // angle / 2) modulo 360, which puts the segment under the pointer.
    static float spinTarget(float currentAngle, int segment, int segmentAngle);

    void start() override;

    void Btn_start_But();
    void Btn_close_But();
    void OpenAddCoin();

private:
    void turn();
    void flyCoins(int prize);
    void showButtons(bool shown);
};
