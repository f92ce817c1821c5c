#pragma once

#include <SDL_mixer.h>
#include <string>

namespace engine {

// SDL_mixer, loaded when the first sound device opens rather than with the
// program: it brings some forty libraries of its own (its MIDI, MOD and FLAC
// decoders and theirs), whose loading and relocation would otherwise come
// before everything else at every start, headless ones included, though no
// sound plays before the first frame is shown.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_QuerySpec) querySpec;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_PauseMusic) pauseMusic;
    decltype(&Mix_ResumeMusic) resumeMusic;

    // The library, loaded on the first call and kept for the run. Null, with
    // the reason in error, when it or one of its functions is missing.
    static const MixerLibrary* get(std::string& error);
};

} // namespace engine
