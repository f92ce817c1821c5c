/*
 * Picks clips from the audio catalog and hands them to the sound and music players.
 */
#include "ui/PanelSounds.h"

#include "core/AudionSoundMgr.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/LoadMgr.h"
#include "objects/GameSounds.h"

void PanelSounds::Click() { GameSounds::Play(&Game_AudioClip::uiClick); }

void PanelSounds::ModeMusic() {
    const auto& catalog = LoadMgr::Instance().game_AudioCilp;
    // Without a catalog the call leaves the music as it is.
    if (!catalog) return;
    AudionSoundMgr::Instance().Play_Music(
        GameTaye::GamePattern == GameMode::Water ? catalog->BgMusic_Water : catalog->BgMusic, true);
}
