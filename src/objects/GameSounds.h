#pragma once

#include <memory>

#include "core/Game_AudioClip.h"

namespace engine {
class AudioClip;
}

// Plays a clip of the sound catalog on the audio manager.
class GameSounds {
public:
    GameSounds() = delete;

    using Clip = std::shared_ptr<engine::AudioClip> Game_AudioClip::*;

    // The channel handle, or AudionSoundMgr::kNoSound while the catalog is
    // not loaded: missing content stays silent.
    static int Play(Clip clip, bool loop = false);
};
