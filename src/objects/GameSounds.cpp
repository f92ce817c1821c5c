/*
 * Finds a clip in the loaded catalog by member pointer and plays it; an empty catalog entry also
 * gives kNoSound.
 */
#include "objects/GameSounds.h"

#include "core/AudionSoundMgr.h"
#include "core/LoadMgr.h"

int GameSounds::Play(Clip clip, bool loop) {
    const auto& catalog = LoadMgr::Instance().game_AudioCilp;
    if (!catalog || !((*catalog).*clip)) return AudionSoundMgr::kNoSound;
    return AudionSoundMgr::Instance().Play_Sound((*catalog).*clip, loop);
}
