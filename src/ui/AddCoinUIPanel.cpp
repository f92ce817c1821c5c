#include "ui/AddCoinUIPanel.h"

#include <string>

#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "objects/TipsNotice.h"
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
    if (Root_CoinNum) Root_CoinNum->setText(std::to_string(PlayerDataMgr::Instance().Money));

    engine::Ref<AddCoinUIPanel> self(this);
    const auto hook = [&](const char* name, void (AddCoinUIPanel::*action)()) {
        engine::Transform* object = transform().find(name);
        auto* button = object ? object->gameObject().getComponent<engine::Button>() : nullptr;
        if (button)
            button->onClick.addListener([self, action] {
                if (self) (self.get()->*action)();
            });
    };
    hook("Btn_videoGet", &AddCoinUIPanel::Btn_videoGet);
    hook("Btn_close", &AddCoinUIPanel::Btn_back);
    hook("Btn_blxx", &AddCoinUIPanel::Btn_back);
}

void AddCoinUIPanel::Btn_videoGet() {
    engine::Ref<AddCoinUIPanel> self(this);
    PanelAds::ShowRewardVideo(RewardVideoCallBack(
        [self] {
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
    const engine::Vec2 start = bg ? uiPointOf(*bg) : engine::Vec2(0);
    const engine::Vec2 end = Root_CoinNum ? uiPointOf(Root_CoinNum->transform()) : engine::Vec2(0);
    engine::Ref<AddCoinUIPanel> self(this);
    coins->coinTweenStart(
        start, end,
        [self, pay] {
            pay();
            if (self) self->timeNum = 0;
        },
        [self] {
            if (self && self->Root_CoinNum) startCoinCountUp(*self->Root_CoinNum, kReward, self->timeNum);
        });
}

void AddCoinUIPanel::Btn_back() {
    engine::destroy(&gameObject());
    if (UIPanel) UIPanel->setActive(true);
}
