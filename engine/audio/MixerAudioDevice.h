#pragma once

#include <SDL_mixer.h>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

struct MixerLibrary;

// Real sound through SDL_mixer. Each channel id is a mixer channel of the
// same number, allocated as sources appear. A short clip plays from a copy
// converted for the mixer (a chunk); a long one read from a WAV file plays
// on the mixer's one music stream, read from its file as it plays, while no
// other channel holds the stream (else it too gets a chunk). A machine
// without a sound card gets SDL's silent dummy driver instead of no audio:
// the game plays the same either way.
class MixerAudioDevice : public AudioDevice {
public:
    // Null only when the mixer library does not load or not even the dummy
    // driver opens (logged).
    static std::unique_ptr<MixerAudioDevice> open();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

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

    // The SDL audio driver in use ("dummy" after the fallback).
    std::string driverName() const;

private:
    struct Channel {
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        float volume = 1;
        bool mute = false;
    };
    // A clip converted to the device's format. The chunk points into pcm.
    struct Chunk {
        std::weak_ptr<AudioClip> clip;
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    // The channel playing on the music stream, and what it plays.
    struct Stream {
        int channel = -1;
        Mix_Music* music = nullptr;
    };

    MixerAudioDevice(const MixerLibrary& mix, int frequency, std::uint16_t format, int channels);
    Channel* find(int channel);
    void applyVolume(int channel, const Channel& state);
    // Whatever the channel plays, chunk or stream.
    void halt(int channel);
    // False when the clip does not go on the stream or its file does not open.
    bool playStream(int channel, const Channel& state);
    Mix_Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip);
    void dropUnusedChunks();

    const MixerLibrary& mix_;
    int frequency_;
    std::uint16_t format_;
    int outputChannels_;
    bool paused_ = false;
    std::vector<Channel> channels_;
    std::vector<int> freeChannels_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    Stream stream_;
};

} // namespace engine
