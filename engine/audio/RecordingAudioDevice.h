#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

struct Time;

// One thing that happened to a channel's playback.
struct AudioEvent {
    enum class Kind { Play, Stop, End };
    Kind kind = Kind::Play;
    long long frame = 0; // the engine frame it happened in
    std::string clip;    // the clip's name; empty for none
    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

// What one channel was last told, and its history of plays and stops.
struct RecordedChannel {
    bool open = true;
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playing = false;
    std::vector<AudioEvent> events;
};

// The headless device: plays nothing and remembers everything, so tests and
// the autoplay bot can ask what the player would have heard. Channel ids are
// never reused, so a closed channel's history stays readable.
class RecordingAudioDevice : public AudioDevice {
public:
    explicit RecordingAudioDevice(const Time& clock);

    int openChannel() override;
    void closeChannel(int channel) override;
    void setClip(int channel, const std::shared_ptr<AudioClip>& clip) override;
    void setLoop(int channel, bool loop) override;
    void setVolume(int channel, float volume) override;
    void setMute(int channel, bool mute) override;
    void play(int channel) override;
    void stop(int channel) override;
    void finished(int channel) override;
    void setPaused(bool paused) override;

    const std::vector<RecordedChannel>& channels() const { return channels_; }
    // Null for an id that was never opened.
    const RecordedChannel* channel(int id) const;
    bool paused() const { return paused_; }

private:
    RecordedChannel* find(int id);
    void log(RecordedChannel& channel, AudioEvent::Kind kind);

    const Time& clock_;
    std::vector<RecordedChannel> channels_;
    std::vector<bool> audible_; // by channel: its clip has samples
    bool paused_ = false;
};

} // namespace engine
