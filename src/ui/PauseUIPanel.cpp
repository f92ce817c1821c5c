#include "ui/PauseUIPanel.h"

#include "core/Common.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "ui/ButtonHook.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelSounds.h"

namespace {

engine::Button* sceneButton(const char* name) {
    engine::GameObject* object = engine::scene().find(name);
    return buttonOn(object ? &object->transform() : nullptr);
}

} // namespace

void PauseUIPanel::start() {
    PanelAds::ShowBanner();
    PanelAds::ShowSwitchedInterstitial("isInterstitial_Pause");
    hookButton(sceneButton("Btn_returnMain"), this, &PauseUIPanel::Btn_returnMain);
    hookButton(sceneButton("Btn_continueGame"), this, &PauseUIPanel::Btn_continueGame);
}

// The pause always clears and restores the Sky flag, whatever the mode; in
// Water and Pixel the frozen time scale alone holds play.
void PauseUIPanel::Btn_continueGame() {
    PanelSounds::Click();
    Common::Instance().isGame = true;
    engine::time().timeScale = 1;
    engine::destroy(&gameObject());
}

void PauseUIPanel::Btn_returnMain() {
    engine::time().timeScale = 1;
    Common::Instance().isGame = false;
    PanelSounds::Click();
    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
    // The level controller puts the level, ball and camera back to the start.
    EventMgr::Instance().Emit(EventName::gameRestarte);
    engine::destroy(&gameObject());
    if (GameUIPanel) engine::destroy(GameUIPanel.get());
}
