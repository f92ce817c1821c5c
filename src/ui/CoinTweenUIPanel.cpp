/*
 * Moves the children of one element in two rounds of tweens and calls back between the rounds and
 * at the end. StartInfo has to run before coinTweenStart, because it sets childCount, which sizes
 * the per-coin lists. Tween callbacks and update both report a finished coin to coinDone, which
 * counts it and, at the last coin, moves on from burst to flight or from flight to arrived.
 */
#include "ui/CoinTweenUIPanel.h"

#include <random>

#include "core/LoadMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "objects/GameSounds.h"

namespace {

float uniform(float from, float to) {
    std::uniform_real_distribution<float> pick(from, to);
    return pick(engine::Engine::current().subsystem<engine::TweenManager>().random());
}

engine::Vec3 at(engine::Vec2 point) { return {point.x, point.y, 0}; }

} // namespace

void CoinTweenUIPanel::StartInfo() {
    CoinRoot = transform().find("CoinRoot");
    // Without CoinRoot the count is 0, so the loops over the coins never reach the null pointer.
    childCount = CoinRoot ? CoinRoot->childCount() : 0;
    curIndex = 0;
}

void CoinTweenUIPanel::coinTweenStart(engine::Vec2 startPos, engine::Vec2 endPos,
                                      std::function<void()> onComplete, std::function<void()> oneComplete) {
    endPos_ = endPos;
    onComplete_ = std::move(onComplete);
    oneComplete_ = std::move(oneComplete);
    phase_ = Phase::Burst;
    tweens_.assign(static_cast<std::size_t>(childCount), {});
    finished_.assign(static_cast<std::size_t>(childCount), false);
    engine::Ref<CoinTweenUIPanel> self(this);
    for (int i = 0; i < childCount; ++i) {
        engine::Transform& coin = *CoinRoot->child(i);
        coin.setLocalPosition(at(startPos));
        // From startPos (100, 50) a coin ends its burst between -100 and 300 in x and between -150
        // and 250 in y.
        const engine::Vec2 spread{uniform(-200, 200), uniform(-200, 200)};
        tweens_[static_cast<std::size_t>(i)] =
            engine::tween::localMove(coin, at(startPos + spread), uniform(0.5f, 1)).onComplete([self, i] {
                if (self) self->coinDone(i);
            });
    }
    // With no coins there is no tween to report, so the flight is started here and both callbacks
    // run before this method returns.
    if (childCount == 0) startFlight();
}

void CoinTweenUIPanel::startFlight() {
    curIndex = 0;
    phase_ = Phase::Flight;
    // Cleared for the new phase; otherwise coinDone would drop each arrival as already counted.
    finished_.assign(static_cast<std::size_t>(childCount), false);
    engine::Ref<CoinTweenUIPanel> self(this);
    for (int i = 0; i < childCount; ++i) {
        tweens_[static_cast<std::size_t>(i)] =
            engine::tween::localMove(*CoinRoot->child(i), at(endPos_), uniform(0.5f, 1)).onComplete([self, i] {
                if (self) self->coinDone(i);
            });
    }
    if (oneComplete_) oneComplete_();
    if (childCount == 0) arrived();
}

void CoinTweenUIPanel::coinDone(int coin) {
    // A coin reported a second time in the same phase must not raise curIndex again.
    if (finished_[static_cast<std::size_t>(coin)]) return;
    finished_[static_cast<std::size_t>(coin)] = true;
    curIndex += 1;
    if (phase_ == Phase::Flight) GameSounds::Play(&Game_AudioClip::addCoin);
    if (curIndex < childCount) return;
    if (phase_ == Phase::Burst)
        startFlight();
    else if (phase_ == Phase::Flight)
        arrived();
}

void CoinTweenUIPanel::arrived() {
    phase_ = Phase::Done;
    if (onComplete_) onComplete_();
    engine::destroy(&gameObject());
}

void CoinTweenUIPanel::update() {
    // A finished burst starts the flight with fresh tweens, so the loop
    // re-reads the phase after each coin.
    for (int i = 0; i < childCount && (phase_ == Phase::Burst || phase_ == Phase::Flight); ++i) {
        const engine::Tween& tween = tweens_[static_cast<std::size_t>(i)];
        if (finished_[static_cast<std::size_t>(i)] || tween.isActive() || tween.isComplete()) continue;
        // A coin stopped in flight is put on its target; one stopped in the burst stays put, since
        // startFlight gives it a new tween.
        if (phase_ == Phase::Flight) CoinRoot->child(i)->setLocalPosition(at(endPos_));
        coinDone(i);
    }
}
