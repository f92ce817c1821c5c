/*
 * Replaces the HUD after a lost level and offers three ways on. awake wires the buttons and
 * removes the HUD, and start fills in the level of the current mode and reports the loss. A
 * watched video leads through revive to a new HUD and the ballDie event, while closing leads to
 * the main menu and the gameRestarte event. The free-coins detour only hides this panel, so its
 * state is kept.
 */
#include "ui/GameLoseUIPanel.h"

#include <string>

#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "objects/TipsNotice.h"
#include "sdk/QzGameAnalytics.h"
#include "ui/ButtonHook.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/ModeRecord.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelSounds.h"

namespace {

// Enough to fill all five life slots of the HUD.
constexpr int kReviveLives = 5;

} // namespace

void GameLoseUIPanel::awake() {
    PanelAds::ShowBanner();
    hookButton(buttonOn(transform().find("Btn_VideoGet")), this, &GameLoseUIPanel::Btn_VideoGet);
    hookButton(buttonOn(transform().find("Btn_Close")), this, &GameLoseUIPanel::Btn_Close);
    hookButton(buttonOn(transform().find("Root_Coin")), this, &GameLoseUIPanel::But_addCoin);

    engine::Transform* top = transform().child(0);
    engine::Transform* coins = top ? top->find("MainCoinNum") : nullptr;
    if (auto* text = coins ? coins->gameObject().getComponent<engine::Text>() : nullptr)
        text->setText(std::to_string(PlayerDataMgr::Instance().Money));
    // The level text is found by child position alone, so reordering the panel's children makes
    // this lookup miss it or pick another element.
    engine::Transform* third = transform().child(2);
    engine::Transform* badge = third ? third->child(0) : nullptr;
    engine::Transform* level = badge ? badge->child(0) : nullptr;
    GamePass = level ? level->gameObject().getComponent<engine::Text>() : nullptr;

    // Found by object name, which is why revive names the HUD it opens.
    if (engine::GameObject* hud = engine::scene().find("GameUIPanel")) engine::destroy(hud);
}

void GameLoseUIPanel::start() {
    const ModeRecord mode = ModeRecord::Current();
    // Outside a mode there is no level number to show or report.
    if (!mode.isMode()) return;
    showKeySlots(transform().find("Root_Key"), mode);
    if (GamePass) GamePass->setText(std::to_string(*mode.Gamepass));
    QzGameAnalytics::GameFail(*mode.Gamepass, GameTaye::GamePattern);
}

void GameLoseUIPanel::Btn_VideoGet() {
    // The video's answer arrives later, when this panel may be gone, so the callbacks hold a Ref
    // and test it.
    engine::Ref<GameLoseUIPanel> self(this);
    PanelAds::ShowRewardVideo(RewardVideoCallBack(
        [self] {
            // A panel already closed another way revives nobody.
            if (!self || self->isDestroying()) return;
            PanelSounds::ModeMusic();
            self->revive();
            TipsNotice::Show("AcquiResuccess");
        },
        [self](const std::string&) {
            if (!self || self->isDestroying()) return;
            PanelSounds::ModeMusic();
            TipsNotice::Show("FailToget");
        }));
}

void GameLoseUIPanel::revive() {
    if (engine::GameObject* hud = openPanel(&Game_UIPanel::GameUIPanel, "UIPanel", "GameUIPanel"))
        hud->setName("GameUIPanel");
    PanelSounds::Click();
    if (const ModeRecord mode = ModeRecord::Current(); mode.isMode()) {
        *mode.Hp = kReviveLives;
        PlayerDataMgr::Instance().SaveGame_Data();
    }
    engine::destroy(&gameObject());
    // Sent after Hp is set and saved, so that in a mode a listener reads five lives.
    EventMgr::Instance().Emit(EventName::ballDie);
}

void GameLoseUIPanel::Btn_Close() {
    PanelSounds::Click();
    // Outside a mode the button only clicks and the panel stays open.
    if (!ModeRecord::Current().isMode()) return;
    engine::destroy(&gameObject());
    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
    EventMgr::Instance().Emit(EventName::gameRestarte);
}

void GameLoseUIPanel::But_addCoin() {
    // Hidden only once there is a panel to bring it back.
    if (auto* freeCoins = openPanelAs<AddCoinUIPanel>(&Game_UIPanel::AddCoinUIPanel, "UIPanel", "AddCoinUIPanel")) {
        gameObject().setActive(false);
        freeCoins->UIPanel = &gameObject();
    }
    PanelSounds::Click();
}
