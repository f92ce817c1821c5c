/*
 * Holds the state behind a tween handle and moves it through time. Creating a tween only stores
 * its start function and registers a handle with the manager; the setters then write into the
 * shared state while the tween is active. A tick adds time, waits out the delay, runs the start
 * function once to get the writer, and calls that writer with the eased fraction of the current
 * loop. The phase leaves Active only through end, and nothing sets it back.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

struct Tween::State {
    enum class Phase { Active, Completed, Killed };

    float duration = 0;
    float delay = 0;
    int loops = 1; // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseShape shape = defaultShape(Ease::OutQuad);
    bool ignoreTimeScale = false;
    // Kept apart from target, because an empty target alone could mean either never bound or
    // already gone.
    bool hasTarget = false;
    Ref<Object> target;
    Start start;
    Apply apply; // set when the tween starts
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    double elapsed = 0; // delay included
    Phase phase = Phase::Active;

    bool targetGone() const { return hasTarget && (!target || target->isDestroying()); }

    void begin() {
        // A filled apply doubles as the mark that the tween has started, so later loops do not
        // read the start value again.
        if (apply) return;
        apply = start();
        start = nullptr; // frees what only the start needed
    }

    void applyAt(int cycle, float s) {
        // Time is flipped before easing, so the way back retraces the same curve: out-quad at s =
        // 0.25 is evaluated at 0.75 and gives 0.9375.
        const bool backwards = loopType == LoopType::Yoyo && cycle % 2 == 1;
        apply(evaluate(ease, backwards ? 1 - s : s, shape), loopType == LoopType::Incremental ? cycle : 0);
    }

    // The loop in progress after `t` seconds of running.
    int cycleAt(double t) const {
        return duration > 0 && t > 0 ? static_cast<int>(std::floor(t / duration)) : 0;
    }

    void applyEnd() {
        // A yoyo of 2 loops ends in cycle 1, which runs backwards, so its end is the start value.
        const int last = loops >= 0 ? loops - 1 : cycleAt(elapsed - delay);
        applyAt(last, 1);
    }

    void end(Phase how) {
        // Set before the call-back runs, so on-complete already sees an ended tween, and a kill
        // from inside it does nothing.
        phase = how;
        // Moved out, so it runs once whatever it does to this tween.
        auto completion = std::move(onComplete);
        onComplete = nullptr;
        if (how == Phase::Completed && completion) completion();
    }

    void tick(float dt) {
        if (phase != Phase::Active) return;
        // Comes before any writer or start function runs, since these may reach into the target.
        if (targetGone()) return end(Phase::Killed);
        // A frame without time neither starts the tween nor calls on-update.
        if (dt <= 0) return;
        elapsed += dt;
        if (elapsed < delay) return;
        begin();
        // Time beyond the delay counts towards the first loop: with a delay of 1 and 1.25 elapsed,
        // t is 0.25.
        const double t = elapsed - delay;
        const bool ended = duration <= 0 || (loops >= 0 && t >= static_cast<double>(duration) * loops);
        if (ended) {
            applyEnd();
        } else {
            const int cycle = cycleAt(t);
            // With duration 2 and t = 5, cycle is 2 and the fraction is (5 - 4) / 2 = 0.5.
            applyAt(cycle, static_cast<float>((t - static_cast<double>(cycle) * duration) / duration));
        }
        if (onUpdate) onUpdate();
        // The writer or on-update may have killed the tween during this tick; it must not then
        // complete as well.
        if (ended && phase == Phase::Active) end(Phase::Completed);
    }
};

Tween Tween::create(float duration, Start start) {
    auto state = std::make_shared<State>();
    state->duration = duration;
    state->start = std::move(start);
    Tween tween(std::move(state));
    // The manager's handle shares the state, so the tween runs on even if the caller drops the
    // returned one.
    Engine::current().subsystem<TweenManager>().add(tween);
    return tween;
}

Tween& Tween::ease(Ease ease) {
    const EaseShape shape = defaultShape(ease);
    return this->ease(ease, shape.overshoot, shape.period);
}

Tween& Tween::ease(Ease ease, float overshoot, float period) {
    if (isActive()) {
        state_->ease = ease;
        state_->shape = {overshoot, period};
    }
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (isActive()) {
        state_->loops = count < 0 ? -1 : std::max(count, 1);
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::delay(float seconds) {
    if (isActive()) state_->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::ignoreTimeScale(bool ignore) {
    if (isActive()) state_->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::target(Object* object) {
    if (isActive()) {
        state_->hasTarget = object != nullptr;
        state_->target = object;
    }
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (isActive()) state_->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (isActive()) state_->onComplete = std::move(fn);
    return *this;
}

void Tween::kill(bool complete) {
    // A copy: on-complete may reassign the handle this was called on.
    std::shared_ptr<State> state = state_;
    if (!state || state->phase != State::Phase::Active) return;
    // With the target gone nothing may be written, so even a completing kill ends silently.
    if (!complete || state->targetGone()) return state->end(State::Phase::Killed);
    // A tween still in its delay has no writer yet; applyEnd needs one.
    state->begin();
    state->applyEnd();
    state->end(State::Phase::Completed);
}

bool Tween::isActive() const { return state_ && state_->phase == State::Phase::Active; }

bool Tween::isComplete() const { return state_ && state_->phase == State::Phase::Completed; }

bool Tween::tick(float scaledDt, float realDt) {
    state_->tick(state_->ignoreTimeScale ? realDt : scaledDt);
    return state_->phase == State::Phase::Active;
}

void Tween::release() {
    // The phase is left as it is, so handles kept elsewhere still answer isActive and isComplete.
    state_->start = nullptr;
    state_->apply = nullptr;
    state_->onUpdate = nullptr;
    state_->onComplete = nullptr;
}

bool Tween::targets(const Object* object) const {
    return state_->phase == State::Phase::Active && state_->hasTarget && state_->target.get() == object;
}

} // namespace engine
