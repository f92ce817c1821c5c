#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

// How a tween with several loops runs each loop after the first: again from
// the start, back and forth, or onwards from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// A handle on a tween run by the TweenManager. Copies share one tween, and a
// handle may be kept after the tween ended: its calls then do nothing. The
// setters chain, and are meant for before the tween's first tick:
//     tween::localMoveY(t, 2, 1).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
// A default-made handle holds no tween.
class Tween {
public:
    // Writes the tweened value for the eased fraction (0 at the start, 1 at
    // the end, beyond them for eases that overshoot); `cycle` counts the
    // loops done so far for incremental loops and is 0 otherwise.
    using Apply = std::function<void(float eased, int cycle)>;
    // Runs once when the tween starts (after its delay): reads the start
    // value and returns the writer of the tweened value.
    using Start = std::function<Apply()>;

    Tween() = default;
    // Registers a tween with the current engine's TweenManager. It starts at
    // the manager's next tick. A duration of 0 or less ends at that tick.
    static Tween create(float duration, Start start);

    // Out-quad when none is named.
    Tween& ease(Ease ease);
    Tween& ease(Ease ease, float overshoot, float period);
    // count -1 loops for ever; 0 and 1 both mean a single run.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // Waits this long before the start; only the first loop waits.
    Tween& delay(float seconds);
    // Runs on real time, so a time scale of 0 does not stop it.
    Tween& ignoreTimeScale(bool ignore = true);
    // Binds the tween's life to an object: once the object is destroyed (or
    // being destroyed), the tween ends at its next tick without callbacks.
    Tween& target(Object* object);
    // Called after every tick that moved the tween, the last one included.
    Tween& onUpdate(std::function<void()> fn);
    // Called once, after the last loop ends (or on kill(true)).
    Tween& onComplete(std::function<void()> fn);

    // Ends the tween where it is. With complete, it first jumps to its end
    // (the end of the current loop when it loops for ever) and calls
    // on-complete.
    void kill(bool complete = false);
    // Waiting for its delay or running.
    bool isActive() const;
    // Ran to its end or was killed with completion.
    bool isComplete() const;

private:
    friend class TweenManager;
    struct State;
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Advances by the frame's scaled or real seconds, as the tween runs on;
    // false once it has ended.
    bool tick(float scaledDt, float realDt);
    // Drops the call-backs of an ended tween, so that one holding a handle
    // on its own tween does not keep it alive. Never while one of them runs.
    void release();
    bool targets(const Object* object) const;

    std::shared_ptr<State> state_;
};

} // namespace engine
