#pragma once

namespace engine {

class ComponentRegistry;

// Lets content name audio: clips load by path from .wav and .ogg files, and
// templates may carry an AudioSource with its clip, loop, volume and mute.
void registerAudioComponents(ComponentRegistry& registry);

} // namespace engine
