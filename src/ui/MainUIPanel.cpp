#include "ui/MainUIPanel.h"

#include <set>
#include <string>

#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/Common_Water.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "sdk/QzAdLocation.h"
#include "sdk/QzGameAnalytics.h"
#include "sdk/QzUtils.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/ButtonHook.h"
#include "ui/LevelTips.h"
#include "ui/ModeRecord.h"
#include "ui/PanelSounds.h"

namespace {

// While the menu shows, every mode's level controller runs its idle camera.
void setMenuShowing(bool showing) {
    Common::Instance().isIdle = showing;
    Common_Water::Instance().isIdle = showing;
    Common_PixelBall::Instance().isIdle = showing;
    if (!showing) return;
    Common::Instance().isGame = false;
    Common_Water::Instance().isGame = false;
    Common_PixelBall::Instance().isGame = false;
}

// Whether the catalog has the panel and its behaviour is registered. A panel
// still to be built must not cost the player the menu, so the menu asks
// first and says once that the way is closed.
bool panelAvailable(PanelTemplate panel, std::string_view behaviour) {
    const auto& panels = LoadMgr::Instance().game_UIPanel;
    if (panels && (*panels).*panel && engine::ComponentRegistry::instance().findComponent(behaviour))
        return true;
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(behaviour)).second)
        engine::Log::warning("MainUIPanel: " + std::string(behaviour) +
                             " is missing from the panel catalog; the menu stays");
    return false;
}

engine::Button* buttonUnder(const engine::Transform& panel, std::string_view name) {
    const engine::Transform* holder = panel.find(name);
    return buttonOn(holder ? holder->child(0) : nullptr);
}

} // namespace

void MainUIPanel::awake() {
    // A menu that opens before the SDK is initialised (a slow log-in) gets
    // its banner once it is, if the menu is still up by then.
    QzUtils::registerServerInitEvent([menu = engine::Ref<MainUIPanel>(this)] {
        if (menu && !menu->isDestroying() && QzUtils::adManager)
            QzUtils::adManager->showBannerAd(QzAdLocation::None);
    });

    const engine::Transform& panel = transform();
    const auto objectAt = [&](std::string_view name) -> engine::GameObject* {
        engine::Transform* found = panel.find(name);
        return found ? &found->gameObject() : nullptr;
    };
    Root_Key = objectAt("Root_Key");
    Root_LevelTips = objectAt("Root_LevelTips");
    const engine::Transform* coin = panel.find("Root_Coin");
    const engine::Transform* coinLabel = coin ? coin->child(0) : nullptr;
    CoinNum = coinLabel ? coinLabel->gameObject().getComponent<engine::Text>() : nullptr;
    Btn_Root_Coin = buttonOn(coin);
    Btn_Set = buttonOn(panel.find("Btn_Set"));
    Btn_Lottery = buttonUnder(panel, "Btn_lottery");
    Btn_Skin = buttonUnder(panel, "Btn_skin");
    Btn_Scene = buttonUnder(panel, "Btn_Scene");
    Btn_Pattern = objectAt("Bnt_Pattern");

    hookButton(Btn_Root_Coin.get(), this, &MainUIPanel::OpenAddCoin);
    hookButton(Btn_Set.get(), this, &MainUIPanel::OpenSet);
    hookButton(Btn_Lottery.get(), this, &MainUIPanel::OpenTurntable);
    hookButton(Btn_Skin.get(), this, &MainUIPanel::OpenShopSkin);
    hookButton(Btn_Scene.get(), this, &MainUIPanel::OpenShopSkyBox);

    setMenuShowing(true);
    PanelSounds::ModeMusic();
}

void MainUIPanel::start() {
    const ModeRecord mode = ModeRecord::Current();
    if (!mode.isMode()) return;
    if (CoinNum) CoinNum->setText(std::to_string(PlayerDataMgr::Instance().Money));
    showLevelTips(Root_LevelTips ? &Root_LevelTips->transform() : nullptr, *mode.Gamepass);
    showKeySlots(Root_Key ? &Root_Key->transform() : nullptr, mode);
    hookButton(buttonOn(Btn_Pattern ? Btn_Pattern->transform().child(0) : nullptr), this,
               &MainUIPanel::OpenPattern);
    // The Water and Pixel controllers build their level afresh for the menu.
    if (GameTaye::GamePattern != GameMode::Sky) EventMgr::Instance().Emit(EventName::gameRestarte);
}

void MainUIPanel::update() {
    if (isDestroying() || !ModeRecord::Current().isMode()) return;
    if (startGesture() && !pointerOverUi()) startLevel();
}

void MainUIPanel::onDestroy() {
    setMenuShowing(false);
    QzUtils::hidePrivacyWidget();
}

// The desktop plays like the development editor: a press of the left mouse
// button counts. Touch devices need the first finger moving, so a tap on the
// level starts nothing.
bool MainUIPanel::startGesture() const {
    const engine::Input& input = engine::input();
    if (!engine::app().isMobile()) return input.getMouseButtonDown(0);
    return input.touchCount() > 0 && input.getTouch(0).phase == engine::TouchPhase::Moved;
}

// Any UI under the pointer keeps the level from starting, so the menu's
// buttons (and whatever panel lies over the menu) take the press instead. On
// a touch device the pointer is the first finger.
bool MainUIPanel::pointerOverUi() const {
    const engine::EventSystem& events = engine::EventSystem::current();
    if (events.isPointerOverGameObject()) return true;
    const engine::Input& input = engine::input();
    const engine::Vec2 at =
        engine::app().isMobile() ? input.getTouch(0).position : input.mousePosition();
    return !events.raycastAll(at).empty();
}

void MainUIPanel::startLevel() {
    if (!panelAvailable(&Game_UIPanel::GameUIPanel, "GameUIPanel")) return;
    const ModeRecord mode = ModeRecord::Current();
    EventMgr::Instance().Emit(EventName::addLevelReset);
    if (engine::GameObject* hud = openPanel(&Game_UIPanel::GameUIPanel, "UIPanel", "GameUIPanel"))
        hud->setName("GameUIPanel");
    engine::destroy(&gameObject());
    QzGameAnalytics::GameStart(*mode.Gamepass, GameTaye::GamePattern);
}

void MainUIPanel::OpenAddCoin() {
    PanelSounds::Click();
    if (!panelAvailable(&Game_UIPanel::AddCoinUIPanel, "AddCoinUIPanel")) return;
    auto* freeCoins = openPanelAs<AddCoinUIPanel>(&Game_UIPanel::AddCoinUIPanel, "UIPanel", "AddCoinUIPanel");
    if (!freeCoins) return;
    // Hidden, not closed: the coin panel shows this same menu again.
    freeCoins->UIPanel = &gameObject();
    gameObject().setActive(false);
}

void MainUIPanel::OpenSet() {
    PanelSounds::Click();
    if (panelAvailable(&Game_UIPanel::SetUIPanel, "SetUIPanel"))
        openPanel(&Game_UIPanel::SetUIPanel, "UIPanel", "SetUIPanel");
}

void MainUIPanel::OpenTurntable() { leaveFor(&Game_UIPanel::TurntableUIPanel, "TurntableUIPanel"); }

// Both shops come from one template; the behaviour decides which shop it is.
void MainUIPanel::OpenShopSkin() { leaveFor(&Game_UIPanel::ShopSkinUIPanel, "ShopSkinUIPanel"); }

void MainUIPanel::OpenShopSkyBox() { leaveFor(&Game_UIPanel::ShopSkinUIPanel, "ShopSkyBoxUIPanel"); }

void MainUIPanel::OpenPattern() { leaveFor(&Game_UIPanel::PatternUIPanel, "PatternUIPanel"); }

void MainUIPanel::leaveFor(PanelTemplate panel, std::string_view behaviour) {
    PanelSounds::Click();
    if (!panelAvailable(panel, behaviour)) return;
    if (openPanel(panel, "UIPanel", behaviour)) engine::destroy(&gameObject());
}
