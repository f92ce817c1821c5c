#pragma once

#include <array>
#include <memory>

#include "core/SceneSingleton.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

// Plays the background music on its own channel and sound effects on eight
// effect channels taken in turn. A sound handle is the index of the channel
// that played it, and stays meaningful only until that channel is reused.
class AudionSoundMgr : public SceneSingleton<AudionSoundMgr> {
public:
    // The handle callers keep when they have no sound playing.
    static constexpr int kNoSound = -999;
    static constexpr int kSoundChannels = 8;

    // The channels live on this manager's object.
    engine::AudioSource* music = nullptr;
    std::array<engine::AudioSource*, kSoundChannels> sounds{};
    // The channel the next Play_Sound uses.
    int now_soundid = 0;

    // Restarts the music channel with clip from its beginning.
    void Play_Music(std::shared_ptr<engine::AudioClip> clip, bool loop);
    // Plays clip on the next channel in turn, cutting what it played, and
    // returns that channel's handle.
    int Play_Sound(std::shared_ptr<engine::AudioClip> clip, bool loop);
    // Handles outside 0..7 are ignored.
    void stop_sound(int soundid);
    void change_soundvolume(int soundid, float value);
    // The argument says whether music is on: false mutes the channel.
    void set_music_mute(bool mute);
    // The argument says whether sound effects are on: false mutes them all.
    void set_sound_mute(bool mute);
    void stop_music();
    void stop_all_sounds();

protected:
    void singletonAwake() override;

private:
    static bool isHandle(int soundid) { return soundid >= 0 && soundid < kSoundChannels; }
};
