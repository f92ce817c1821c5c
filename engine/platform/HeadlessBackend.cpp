#include "engine/platform/HeadlessBackend.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

bool HeadlessBackend::open(Engine& engine, std::string&) {
    // The renderer still builds every frame (culling, particles, the UI
    // list), as in a window; only the drawing is skipped.
    engine.subsystem<Renderer>();
    return true;
}

void HeadlessBackend::pollEvents(Engine& engine) { engine.input().beginFrame(); }

std::unique_ptr<AudioDevice> HeadlessBackend::openAudioDevice(Engine& engine) {
    return std::make_unique<RecordingAudioDevice>(engine.time());
}

} // namespace engine
