/*
 * Registers one loader for both audio extensions and ties four AudioSource setters to template
 * field names; loadFile picks the decoder by extension, so one lambda serves both, and a failed
 * load comes back as null.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {
    auto loadClip = [](const ResourceFile& file) { return AudioClip::loadFile(file.file.string()); };
    Resources::addLoader<AudioClip>(".wav", loadClip);
    Resources::addLoader<AudioClip>(".ogg", loadClip);
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::setClip)
        .field("loop", &AudioSource::setLoop)
        .field("volume", &AudioSource::setVolume)
        .field("mute", &AudioSource::setMute);
}

} // namespace engine
