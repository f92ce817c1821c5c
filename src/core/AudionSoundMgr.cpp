/*
 * Builds one music channel and a ring of effect channels on its own object and plays clips through
 * them. singletonAwake has to run before any other method, because the channel pointers are null
 * until then. The record's music and sound switches are read once at that point and not again
 * here; the two mute setters change the channels afterwards.
 */
#include "core/AudionSoundMgr.h"

#include "core/PlayerDataMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace {

void stopAndClear(engine::AudioSource& channel) {
    channel.stop();
    channel.setClip(nullptr);
}

} // namespace

void AudionSoundMgr::singletonAwake() {
    const PlayerDataMgr& record = PlayerDataMgr::Instance();
    music = gameObject().addComponent<engine::AudioSource>();
    if (!record.Ismusic) music->setMute(true);
    for (auto& channel : sounds) {
        channel = gameObject().addComponent<engine::AudioSource>();
        if (!record.Issound) channel->setMute(true);
    }
}

void AudionSoundMgr::Play_Music(std::shared_ptr<engine::AudioClip> clip, bool loop) {
    music->setClip(std::move(clip));
    music->setLoop(loop);
    music->play();
}

int AudionSoundMgr::Play_Sound(std::shared_ptr<engine::AudioClip> clip, bool loop) {
    const int soundid = now_soundid;
    engine::AudioSource& channel = *sounds[soundid];
    channel.setClip(std::move(clip));
    channel.setLoop(loop);
    channel.play();
    // The turn wraps after the last channel: from 7, (7 + 1) % 8 gives 0, so the channel used
    // longest ago is cut next.
    now_soundid = (now_soundid + 1) % kSoundChannels;
    return soundid;
}

// kNoSound fails the handle check, so a caller may pass it here with nothing playing.
void AudionSoundMgr::stop_sound(int soundid) {
    if (isHandle(soundid)) stopAndClear(*sounds[soundid]);
}

void AudionSoundMgr::change_soundvolume(int soundid, float value) {
    if (isHandle(soundid)) sounds[soundid]->setVolume(value);
}

void AudionSoundMgr::set_music_mute(bool mute) { music->setMute(!mute); }

void AudionSoundMgr::set_sound_mute(bool mute) {
    for (engine::AudioSource* channel : sounds) channel->setMute(!mute);
}

void AudionSoundMgr::stop_music() { stopAndClear(*music); }

void AudionSoundMgr::stop_all_sounds() {
    for (engine::AudioSource* channel : sounds) stopAndClear(*channel);
}
