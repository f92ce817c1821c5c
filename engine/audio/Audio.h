#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioSource;
class Engine;

// Owns the sound output and runs the clocks of the audio sources. It starts
// on a recording device, which is what the headless backend keeps; the
// windowed backend hands it a mixer device before the first scene loads.
class Audio : public Subsystem {
public:
    explicit Audio(Engine& engine);

    AudioDevice& device() { return *device_; }
    // Live sources move their channels and playback over to the new device.
    void setDevice(std::unique_ptr<AudioDevice> device);

    void update(float dt) override;
    void applicationPause(bool paused) override;

private:
    friend class AudioSource;
    void attach(AudioSource& source);
    void detach(AudioSource& source);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    bool paused_;
};

} // namespace engine
