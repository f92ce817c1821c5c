#include "engine/platform/HeadlessBackend.h"

#include <csignal>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Ctrl-C or a TERM ends a headless run the way closing a window ends a
// windowed one: at the next frame, so that everything closes in order
// (a bot's temporary save folder is removed, the save is left whole).
volatile std::sig_atomic_t stopAsked = 0;
extern "C" void askToStop(int) { stopAsked = 1; }

} // namespace

bool HeadlessBackend::open(Engine& engine, std::string&) {
    stopAsked = 0;
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
    // The renderer still builds every frame (culling, particles, the UI
    // list), as in a window; only the drawing is skipped.
    engine.subsystem<Renderer>();
    return true;
}

void HeadlessBackend::pollEvents(Engine& engine) {
    engine.input().beginFrame();
    if (stopAsked) engine.app().quitRequested = true;
}

std::unique_ptr<AudioDevice> HeadlessBackend::openAudioDevice(Engine& engine) {
    return std::make_unique<RecordingAudioDevice>(engine.time());
}

} // namespace engine
