#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}

void TweenManager::add(Tween tween) { tweens_.push_back(std::move(tween)); }

void TweenManager::update(float dt) {
    const float realDt = engine_.time().unscaledDeltaTime;
    bool ended = false;
    ++busy_;
    // Tweens added by call-backs wait for the next tick.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: call-backs may add tweens and so move the vector's items.
        Tween tween = tweens_[i];
        if (!tween.tick(dt, realDt)) ended = true;
    }
    --busy_;
    if (ended) sweep();
}

void TweenManager::killAll(bool complete) {
    ++busy_;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween tween = tweens_[i];
        tween.kill(complete);
    }
    --busy_;
    sweep();
}

int TweenManager::kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    ++busy_;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween tween = tweens_[i];
        if (!tween.targets(target)) continue;
        tween.kill(complete);
        ++killed;
    }
    --busy_;
    sweep();
    return killed;
}

int TweenManager::kill(const Transform& target, bool complete) {
    return kill(&target.gameObject(), complete);
}

std::size_t TweenManager::activeCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.isActive(); });
}

void TweenManager::sweep() {
    if (busy_ > 0) return;
    // Only here, outside every tick and kill loop, is no call-back running.
    std::erase_if(tweens_, [](Tween& t) {
        if (t.isActive()) return false;
        t.release();
        return true;
    });
}

} // namespace engine
