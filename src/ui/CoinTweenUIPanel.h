#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

// The reward animation: the coin pictures under "CoinRoot" burst out from a
// start point, then fly one by one to an end point (a coin counter), and
// the panel closes itself once the last coin has landed.
class CoinTweenUIPanel : public engine::Component {
public:
    engine::Transform* CoinRoot = nullptr;
    int childCount = 0;
    // Coins that have finished the current phase.
    int curIndex = 0;

    // Takes "CoinRoot" and counts its coins.
    void StartInfo();
    // Both points are UI positions the coins take as their own local
    // positions. oneComplete (may be empty) runs once when the coins set off
    // from the burst towards endPos; onComplete once after the last arrival,
    // just before the panel closes.
    void coinTweenStart(engine::Vec2 startPos, engine::Vec2 endPos, std::function<void()> onComplete,
                        std::function<void()> oneComplete);

    // A coin whose tween was killed from outside (reward flows stop every
    // tween in the game) counts as having finished its phase, so the
    // reward is still paid and the panel still closes.
    void update() override;

private:
    enum class Phase { Idle, Burst, Flight, Done };

    void startFlight();
    void coinDone(int coin);
    void arrived();

    Phase phase_ = Phase::Idle;
    engine::Vec2 endPos_{0};
    std::function<void()> onComplete_;
    std::function<void()> oneComplete_;
    // The running tween of each coin and whether it has finished the phase.
    std::vector<engine::Tween> tweens_;
    std::vector<bool> finished_;
};
