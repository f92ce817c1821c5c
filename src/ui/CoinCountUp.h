#pragma once

#include <functional>

namespace engine {
class Text;
}

// The coin counter's count-up while reward coins fly in: five pulses of
// 0.2 s, each scaling the counter to 1.1 and back and showing
// Money + progress x reward for progress 0.2, 0.4 ... 1.0. Money itself is
// not changed. progress is the caller's field and must live as long as the
// counter (the counter is part of the caller's panel); the pulses stop when
// the counter's object goes or the tweens are killed. done, if given, runs
// after the last pulse.
void startCoinCountUp(engine::Text& counter, int reward, float& progress, std::function<void()> done = {});
