#pragma once

#include <vector>

#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputFrame.h"

namespace engine {

// The headless backend playing recorded frames: each frame lasts as long as
// it did and is fed the input it was fed, through Input as a live frame is.
// The last frame runs asked to quit, as the recorded run ended there.
class ReplayBackend : public HeadlessBackend {
public:
    explicit ReplayBackend(std::vector<InputFrame> frames) : frames_(std::move(frames)) {}

    float nextFrame(Engine& engine) override;
    void pollEvents(Engine& engine) override;

private:
    std::vector<InputFrame> frames_;
    std::size_t next_ = 0;
};

} // namespace engine
