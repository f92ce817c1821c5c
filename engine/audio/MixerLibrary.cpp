/*
 * Opens SDL_mixer at run time and fills a table of function pointers from it. The first get call
 * does the work under call_once; the table, the reason for a failure and the outcome are statics
 * shared with later calls, so a failed load is not tried again in the same run.
 */
#include "engine/audio/MixerLibrary.h"

#include <mutex>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Function is deduced from the field, whose type comes from SDL_mixer.h, so the pointer has the
// signature the header declares.
template <typename Function> bool find(void* library, const char* name, Function& into, std::string& error) {
    return findFunction(library, kLibrary, name, into, error);
}

} // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
    static MixerLibrary mixer;
    static std::string failure;
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] {
        void* library = openSharedLibrary(kLibrary, failure);
        if (!library) return;
        // The chain stops at the first function that is missing. Each name must stand beside its
        // own field: swapping two of one type, such as Mix_Pause and Mix_Resume, would still
        // compile.
        loaded = find(library, "Mix_OpenAudio", mixer.openAudio, failure) &&
                 find(library, "Mix_QuerySpec", mixer.querySpec, failure) &&
                 find(library, "Mix_CloseAudio", mixer.closeAudio, failure) &&
                 find(library, "Mix_AllocateChannels", mixer.allocateChannels, failure) &&
                 find(library, "Mix_QuickLoad_RAW", mixer.quickLoadRaw, failure) &&
                 find(library, "Mix_FreeChunk", mixer.freeChunk, failure) &&
                 find(library, "Mix_PlayChannel", mixer.playChannel, failure) &&
                 find(library, "Mix_HaltChannel", mixer.haltChannel, failure) &&
                 find(library, "Mix_Volume", mixer.volume, failure) &&
                 find(library, "Mix_Pause", mixer.pause, failure) &&
                 find(library, "Mix_Resume", mixer.resume, failure) &&
                 find(library, "Mix_LoadMUS", mixer.loadMusic, failure) &&
                 find(library, "Mix_FreeMusic", mixer.freeMusic, failure) &&
                 find(library, "Mix_PlayMusic", mixer.playMusic, failure) &&
                 find(library, "Mix_VolumeMusic", mixer.volumeMusic, failure) &&
                 find(library, "Mix_PauseMusic", mixer.pauseMusic, failure) &&
                 find(library, "Mix_ResumeMusic", mixer.resumeMusic, failure);
        // A library without all of them is not used; it stays loaded, as any would.
    });
    // On success error is left as the caller had it.
    if (!loaded) error = failure;
    return loaded ? &mixer : nullptr;
}

} // namespace engine
