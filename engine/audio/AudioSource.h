#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Audio;
class AudioClip;
class AudioDevice;

// One audio channel on a scene object: a clip, its looping, volume and mute,
// and a playback clock. The clock runs on real time (a paused game keeps its
// music) and is the same in every backend; the device only follows it.
class AudioSource : public Component {
public:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Another clip stops what was playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void setVolume(float volume);
    // A muted source keeps playing, silently.
    bool mute() const { return mute_; }
    void setMute(bool mute);

    // From the start of the clip. Without a clip the channel stays silent and
    // does not count as playing.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    // The device's channel; -1 until the source is awake.
    int channel() const { return channel_; }

private:
    friend class Audio;
    // Opens a channel on the device and tells it the whole state.
    void bind(AudioDevice& device);
    void advance(double seconds);
    AudioDevice* device() const;

    Audio* audio_ = nullptr;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool playing_ = false;
    double time_ = 0;
    int channel_ = -1;
};

} // namespace engine
