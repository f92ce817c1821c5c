/*
 * Paces and times frames on a steady clock: wait() sleeps until the planned start and then lets
 * tick() measure the real time since the last call, through state both share.
 */
#include "engine/platform/FrameLimiter.h"

#include <algorithm>
#include <thread>

namespace engine {

float FrameLimiter::wait(int framesPerSecond) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1)));
    const auto now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = next_ = now;
        return std::chrono::duration<float>(period).count();
    }
    next_ += period;
    // At 50 fps a frame up to 20 ms behind its slot keeps the schedule; a later one restarts it
    // from now.
    if (next_ + period < now) next_ = now;
    if (next_ > now) std::this_thread::sleep_until(next_);
    return tick();
}

float FrameLimiter::tick() {
    const auto now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = next_ = now;
        return 0;
    }
    float seconds = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return seconds;
}

} // namespace engine
