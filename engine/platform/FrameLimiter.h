#pragma once

#include <chrono>

namespace engine {

// Paces frames where the display does not (no vsync under Xvfb or
// offscreen): each frame starts one period after the last. A late frame
// starts the schedule afresh instead of rushing to catch up.
class FrameLimiter {
public:
    // Sleeps until the next frame's turn; returns the seconds since the
    // previous call (one period on the first call).
    float wait(int framesPerSecond);
    // The seconds since the previous call, without waiting.
    float tick();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_{};
    Clock::time_point next_{};
    bool started_ = false;
};

} // namespace engine
