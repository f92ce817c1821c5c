#pragma once

#include "engine/platform/Backend.h"

namespace engine {

// No window, no waiting: every frame lasts exactly frameSeconds, so a run
// is the same every time. The renderer keeps its null device and sound is
// recorded, not played.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}

    bool open(Engine& engine, std::string& error) override;
    void pollEvents(Engine& engine) override;
    float nextFrame(Engine&) override { return frameSeconds_; }
    void present() override {}
    std::unique_ptr<AudioDevice> openAudioDevice(Engine& engine) override;

private:
    float frameSeconds_;
};

} // namespace engine
