// A replay file as `--replay` reads it: its header, then one frame a line,
// each frame fed to an engine's input as the replay feeds it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/InputRecording.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto recording = engine::InputRecording::parse(fuzz::text(data, size), "input.rwr", "1.0.0", error);
    if (!recording) return 0;
    engine::Engine engine;
    for (const engine::InputFrame& frame : recording->frames) {
        engine.input().beginFrame();
        frame.apply(engine);
        engine.input().applyControls(frame.seconds);
    }
    return 0;
}
