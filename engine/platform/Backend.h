#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioDevice;
class Engine;

// The platform under the engine: a window with GL and real input and sound,
// or nothing at all. A frame is
//   dt = nextFrame(); pollEvents(); engine.runFrame(dt); present();
// and game code never knows which backend runs it.
class Backend {
public:
    virtual ~Backend() = default;

    // Prepares the platform for this engine (and hands the renderer its
    // device). On failure, error says why in one line.
    virtual bool open(Engine& engine, std::string& error) = 0;
    // Starts the frame's input (Input::beginFrame) and feeds it this
    // frame's platform events; window events become application state.
    virtual void pollEvents(Engine& engine) = 0;
    // Waits for the next frame's turn; the seconds since the last one.
    virtual float nextFrame(Engine& engine) = 0;
    // Shows the frame just rendered.
    virtual void present() = 0;
    // The sound output this platform plays through.
    virtual std::unique_ptr<AudioDevice> openAudioDevice(Engine& engine) = 0;
};

} // namespace engine
