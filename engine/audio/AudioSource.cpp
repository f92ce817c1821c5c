/*
 * Keeps a source's playback state and clock and passes changes on to the device. Setters store the
 * value first and then reach the device through device(), which is null before awake and after
 * onDestroy, so a source can be configured before it has a channel; bind later sends the stored
 * state. advance decides when a clip that does not loop has ended.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::awake() {
    audio_ = &Engine::current().subsystem<Audio>();
    audio_->attach(*this);
}

void AudioSource::onDisable() {
    if (playing_) stop();
}

void AudioSource::onDestroy() {
    if (!audio_) return;
    audio_->detach(*this);
    audio_ = nullptr;
    channel_ = -1;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stopped while the device still has the old clip, so a recorded stop carries the old name.
    if (playing_) stop();
    clip_ = std::move(clip);
    if (AudioDevice* d = device()) d->setClip(channel_, clip_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioDevice* d = device()) d->setLoop(channel_, loop_);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* d = device()) d->setVolume(channel_, volume_);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (AudioDevice* d = device()) d->setMute(channel_, mute_);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("audio: cannot play the disabled audio source on " + gameObject().name());
        return;
    }
    time_ = 0;
    // Keeps the rule advance relies on: while playing_ is true there is a clip, and it is not
    // empty.
    playing_ = clip_ && clip_->frames() > 0;
    if (AudioDevice* d = device()) d->play(channel_);
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0;
    if (AudioDevice* d = device()) d->stop(channel_);
}

void AudioSource::bind(AudioDevice& device) {
    channel_ = device.openChannel();
    // The state goes before play, since the mixer reads clip and loop when it starts a sound.
    device.setClip(channel_, clip_);
    device.setLoop(channel_, loop_);
    device.setVolume(channel_, volume_);
    device.setMute(channel_, mute_);
    if (playing_) device.play(channel_);
}

void AudioSource::advance(double seconds) {
    if (!playing_) return;
    time_ += seconds;
    const double length = static_cast<double>(clip_->frames()) / clip_->frequency();
    if (time_ < length) return;
    if (loop_) {
        // With a 2 s clip, 4.5 s on the clock becomes 0.5 s; keeping the remainder stops loops
        // from drifting.
        time_ = std::fmod(time_, length);
        return;
    }
    playing_ = false;
    time_ = 0;
    if (AudioDevice* d = device()) d->finished(channel_);
}

AudioDevice* AudioSource::device() const { return audio_ ? &audio_->device() : nullptr; }

} // namespace engine
