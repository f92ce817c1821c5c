/*
 * Starts the first scene: loading panel if its object exists, then audio manager.
 */
#include "core/TotalGameLanch.h"

#include "core/AudionSoundMgr.h"
#include "core/LoadingUIPanel.h"

void TotalGameLanch::awake() {
    if (engine::GameObject* panel = engine::scene().find("LoadingUIPanel"))
        panel->addComponent<LoadingUIPanel>();
    AddManager<AudionSoundMgr>();
}
