#pragma once

#include <memory>

namespace engine {

class AudioClip;

// The sound output behind the audio sources. Every source owns one channel
// for its whole life and tells the device each change; a device either
// makes sound of it or writes it down. The sources keep the clock, so the
// game sees the same playback in every backend.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // A fresh channel: no clip, not looping, volume 1, not muted, stopped.
    virtual int openChannel() = 0;
    virtual void closeChannel(int channel) = 0;

    // A null clip makes the channel silent.
    virtual void setClip(int channel, const std::shared_ptr<AudioClip>& clip) = 0;
    virtual void setLoop(int channel, bool loop) = 0;
    // 0..1.
    virtual void setVolume(int channel, float volume) = 0;
    virtual void setMute(int channel, bool mute) = 0;
    // From the start of the clip, cutting whatever the channel was playing.
    virtual void play(int channel) = 0;
    virtual void stop(int channel) = 0;
    // A clip that does not loop has played to its end on the sources' clock.
    virtual void finished(int channel) = 0;

    // The program went to the background (true) or came back (false).
    virtual void setPaused(bool paused) = 0;
};

} // namespace engine
