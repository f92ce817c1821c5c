/*
 * Runs the free-coins panel from opening to closing. A finished video leads to flyCoins, which
 * opens the coin flight and hands it two callbacks: one pays the reward, the other counts the
 * shown number up. Callbacks hold checked references because the panel may close before they run.
 * Closing brings back the panel stored in UIPanel.
 */
#include "ui/AddCoinUIPanel.h"

#include <string>

#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "objects/TipsNotice.h"
#include "ui/ButtonHook.h"
#include "ui/CoinCountUp.h"
#include "ui/CoinTweenUIPanel.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelSounds.h"

void AddCoinUIPanel::start() {
    PanelAds::ShowBanner();
    if (engine::Transform* coin = transform().find("Root_Coin")) {
        Root_Coin = &coin->gameObject();
        if (engine::Transform* counter = coin->child(0))
            Root_CoinNum = counter->gameObject().getComponent<engine::Text>();
    }
    // A missing node leaves Root_CoinNum empty, so later uses test it too.
    if (Root_CoinNum) Root_CoinNum->setText(std::to_string(PlayerDataMgr::Instance().Money));

    hookButton(buttonOn(transform().find("Btn_videoGet")), this, &AddCoinUIPanel::Btn_videoGet);
    hookButton(buttonOn(transform().find("Btn_close")), this, &AddCoinUIPanel::Btn_back);
    hookButton(buttonOn(transform().find("Btn_blxx")), this, &AddCoinUIPanel::Btn_back);
}

void AddCoinUIPanel::Btn_videoGet() {
    engine::Ref<AddCoinUIPanel> self(this);
    PanelAds::ShowRewardVideo(RewardVideoCallBack(
        [self] {
            // A destroyed object lives on until the end of the frame, so a valid reference alone
            // does not show that the panel is still open.
            if (!self || self->isDestroying()) return;
            self->flyCoins();
            TipsNotice::Show("AcquiResuccess");
            PanelSounds::ModeMusic();
        },
        [self](const std::string&) {
            if (!self || self->isDestroying()) return;
            TipsNotice::Show("FailToget");
            PanelSounds::ModeMusic();
        }));
}

void AddCoinUIPanel::flyCoins() {
    auto* coins = openPanelAs<CoinTweenUIPanel>(&Game_UIPanel::CoinTweenUIPanel, "Canvas", "CoinTweenUIPanel");
    // The 500 coins are the video's reward: they are paid even when the
    // flight cannot be shown, or this panel closes while they fly.
    const auto pay = [] {
        PlayerDataMgr& record = PlayerDataMgr::Instance();
        // The reward is added before saving so that the saved record includes it: 1200 coins
        // become 1700.
        record.Money += kReward;
        engine::tween::killAll();
        record.SaveGame_Data();
    };
    if (!coins) {
        pay();
        return;
    }
    coins->StartInfo();
    engine::Transform* bg = transform().find("Bg");
    // Without a background or counter to measure, that end of the flight falls back to the zero
    // point.
    const engine::Vec2 start = bg ? uiPointOf(*bg) : engine::Vec2(0);
    const engine::Vec2 end = Root_CoinNum ? uiPointOf(Root_CoinNum->transform()) : engine::Vec2(0);
    engine::Ref<AddCoinUIPanel> self(this);
    coins->coinTweenStart(
        start, end,
        [self, pay] {
            // pay captures nothing from the panel, so it runs even when self is gone; only the
            // timeNum reset needs the panel.
            pay();
            if (self) self->timeNum = 0;
        },
        [self] {
            if (self && self->Root_CoinNum) startCoinCountUp(*self->Root_CoinNum, kReward, self->timeNum);
        });
}

void AddCoinUIPanel::Btn_back() {
    // The object goes only at the end of the frame, so UIPanel can still be read on the next line.
    engine::destroy(&gameObject());
    if (UIPanel) UIPanel->setActive(true);
}

void openFreeCoinsOver(engine::GameObject& covered) {
    auto* freeCoins = openPanelAs<AddCoinUIPanel>(&Game_UIPanel::AddCoinUIPanel, "UIPanel", "AddCoinUIPanel");
    // The covered panel is hidden only once the new one exists; if opening fails it stays visible,
    // and the click still plays.
    if (freeCoins) {
        freeCoins->UIPanel = &covered;
        covered.setActive(false);
    }
    PanelSounds::Click();
}
