#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Input;

// Turns finger down/move/up reports into the touches Input holds, with
// small finger ids (the lowest free one, as phones number fingers) and
// phases. A finger lifted in the frame it landed ends in the next frame, so
// a quick tap is still seen beginning.
class TouchTracker {
public:
    // After Input::beginFrame, before the frame's finger reports.
    void beginFrame(Input& input);
    void down(std::int64_t finger, Vec2 pixels, Input& input);
    void move(std::int64_t finger, Vec2 pixels, Input& input);
    void up(std::int64_t finger, Vec2 pixels, Input& input);

private:
    int freeId(const Input& input) const;

    std::map<std::int64_t, int> ids_; // platform finger -> touch id
    std::vector<int> endNextFrame_;
};

} // namespace engine
