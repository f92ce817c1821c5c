#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class Object;
class Transform;

// Runs every tween once per frame, after the components' update and the
// coroutines, on scaled time (so a time scale of 0 holds them) unless a
// tween ignores the time scale. Call-backs may start and kill tweens at any
// time: new tweens first move at the next tick, killed ones never again.
class TweenManager : public Subsystem {
public:
    explicit TweenManager(Engine& engine);

    void update(float dt) override;

    void add(Tween tween);
    // Ends every tween; with complete, each jumps to its end and calls its
    // on-complete (tweens those call-backs start live on).
    void killAll(bool complete = false);
    // Ends the tweens bound to this object; returns how many.
    int kill(const Object* target, bool complete = false);
    int kill(const Transform& target, bool complete = false);
    std::size_t activeCount() const;

    // Shakes draw their paths from this generator when they are made, so a
    // run that makes the same tweens from the same seed shakes the same way.
    void setRandomSeed(std::uint32_t seed) { random_.seed(seed); }
    std::mt19937& random() { return random_; }

private:
    void sweep();

    Engine& engine_;
    std::vector<Tween> tweens_;
    int busy_ = 0; // nesting of loops over tweens_; removal waits for 0
    std::mt19937 random_;
};

} // namespace engine
