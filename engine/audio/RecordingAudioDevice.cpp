/*
 * Makes no sound; it keeps a state record and an event list per channel. Calls look their channel
 * up through find and ignore unknown ids, and play, stop and finished add an event stamped with
 * the clock's frame count. channels_ and audible_ run in parallel, index by index, and only grow.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

RecordingAudioDevice::RecordingAudioDevice(const Time& clock) : clock_(clock) {}

int RecordingAudioDevice::openChannel() {
    // Ids are not reused, so the record of a closed channel stays readable.
    channels_.emplace_back();
    audible_.push_back(false);
    return static_cast<int>(channels_.size()) - 1;
}

void RecordingAudioDevice::closeChannel(int channel) {
    if (RecordedChannel* c = find(channel)) {
        // Closing ends playback without writing a Stop event.
        c->playing = false;
        c->open = false;
    }
}

void RecordingAudioDevice::setClip(int channel, const std::shared_ptr<AudioClip>& clip) {
    if (RecordedChannel* c = find(channel)) {
        c->clip = clip ? clip->name() : std::string();
        // Asks for the frame count rather than the samples, so recording a clip does not decode
        // it.
        audible_[static_cast<size_t>(channel)] = clip && clip->frames() > 0;
    }
}

void RecordingAudioDevice::setLoop(int channel, bool loop) {
    if (RecordedChannel* c = find(channel)) c->loop = loop;
}

void RecordingAudioDevice::setVolume(int channel, float volume) {
    if (RecordedChannel* c = find(channel)) c->volume = std::clamp(volume, 0.0f, 1.0f);
}

void RecordingAudioDevice::setMute(int channel, bool mute) {
    if (RecordedChannel* c = find(channel)) c->mute = mute;
}

void RecordingAudioDevice::play(int channel) {
    if (RecordedChannel* c = find(channel)) {
        // Silence is not playing, but the request is still worth a line.
        c->playing = audible_[static_cast<size_t>(channel)];
        log(*c, AudioEvent::Kind::Play);
    }
}

void RecordingAudioDevice::stop(int channel) {
    if (RecordedChannel* c = find(channel)) {
        c->playing = false;
        log(*c, AudioEvent::Kind::Stop);
    }
}

void RecordingAudioDevice::finished(int channel) {
    if (RecordedChannel* c = find(channel)) {
        c->playing = false;
        log(*c, AudioEvent::Kind::End);
    }
}

// Only the flag changes: channels keep their playing state and no event is added.
void RecordingAudioDevice::setPaused(bool paused) { paused_ = paused; }

const RecordedChannel* RecordingAudioDevice::channel(int id) const {
    return id >= 0 && id < static_cast<int>(channels_.size()) ? &channels_[static_cast<size_t>(id)] : nullptr;
}

// channels_ is not const here, so the const added by channel() may be cast away; the bounds check
// stays in one place.
RecordedChannel* RecordingAudioDevice::find(int id) { return const_cast<RecordedChannel*>(channel(id)); }

void RecordingAudioDevice::log(RecordedChannel& channel, AudioEvent::Kind kind) {
    channel.events.push_back({kind, clock_.frameCount, channel.clip});
}

} // namespace engine
