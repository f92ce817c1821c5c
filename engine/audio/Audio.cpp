/*
 * Advances the attached sources on unscaled time and keeps each bound to the current device, from
 * attach until detach.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

Audio::Audio(Engine& engine)
    : engine_(engine), device_(std::make_unique<RecordingAudioDevice>(engine.time())),
      paused_(engine.app().inBackground) {
    device_->setPaused(paused_);
}

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
    device->setPaused(paused_);
    // Sources are rebound before the old device is replaced and destroyed, so it still exists
    // while they move over. The new one already has the current pause state by then.
    for (AudioSource* source : sources_) source->bind(*device);
    device_ = std::move(device);
}

void Audio::update(float) {
    // Sound runs on real time: the pause panel stops the game clock, not the music.
    if (paused_) return;
    const double dt = engine_.time().unscaledDeltaTime;
    for (AudioSource* source : sources_) source->advance(dt);
}

void Audio::applicationPause(bool paused) {
    paused_ = paused;
    device_->setPaused(paused);
}

void Audio::attach(AudioSource& source) {
    sources_.push_back(&source);
    source.bind(*device_);
}

void Audio::detach(AudioSource& source) {
    device_->closeChannel(source.channel());
    std::erase(sources_, &source);
}

} // namespace engine
