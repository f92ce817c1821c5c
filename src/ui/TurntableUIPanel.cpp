/*
 * Runs a spin from the rewarded video to the paid prize. start() finds the elements and writes the
 * prizes on the segments. Btn_start_But() hides the buttons and asks for the video; on success
 * turn() draws the prize and aims the wheel at it, and when the tween ends flyCoins() sends the
 * coins and adds the prize to the record. The segment order, TurntableNum and _rewardAngle have to
 * agree, or the wheel would stop on a different prize from the one paid.
 */
#include "ui/TurntableUIPanel.h"

#include <cmath>
#include <string>

#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "objects/GameSounds.h"
#include "objects/TipsNotice.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/ButtonHook.h"
#include "ui/CoinCountUp.h"
#include "ui/CoinTweenUIPanel.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelRandom.h"
#include "ui/PanelSounds.h"

namespace {

engine::GameObject* objectOf(engine::Transform* element) { return element ? &element->gameObject() : nullptr; }

engine::Button* buttonOf(engine::GameObject* object) { return buttonOn(object ? &object->transform() : nullptr); }

} // namespace

float TurntableUIPanel::spinTarget(float currentAngle, int segment, int segmentAngle) {
    // Half the angle is an integer division: segment 2 at 45 degrees lands on -(90 + 22) = -112.
    const float landing = -static_cast<float>(segmentAngle * segment + segmentAngle / 2);
    // How far past the ten turns the wheel still has to go, clockwise, to
    // land there: 0 up to 360.
    const float extra = std::fmod(std::fmod(currentAngle - landing, 360.0f) + 360.0f, 360.0f);
    // From 0 to segment 2 extra is 112, so the target is -3712, which is ten turns and then -112.
    // From 248 to segment 0 extra is 270 and the target is -3622, which reads as -22.
    return currentAngle - static_cast<float>(360 * kFullTurns) - extra;
}

void TurntableUIPanel::start() {
    PanelAds::ShowSwitchedInterstitial("isInterstitial_Turn");
    const engine::Transform& panel = transform();
    Root_Coin = objectOf(panel.find("Root_Coin"));
    engine::Transform* counter = Root_Coin ? Root_Coin->transform().child(0) : nullptr;
    Root_CoinText = counter ? counter->gameObject().getComponent<engine::Text>() : nullptr;
    Btn_close = objectOf(panel.find("Btn_close"));
    Btn_start = objectOf(panel.find("Btn_start"));
    Root_Turntable = objectOf(panel.find("Root_Turntable"));
    hookButton(buttonOf(Root_Coin.get()), this, &TurntableUIPanel::OpenAddCoin);
    hookButton(buttonOf(Btn_close.get()), this, &TurntableUIPanel::Btn_close_But);
    hookButton(buttonOf(Btn_start.get()), this, &TurntableUIPanel::Btn_start_But);
    if (Root_CoinText) Root_CoinText->setText(std::to_string(PlayerDataMgr::Instance().Money));

    // 360 / 8 gives exactly 45. A prize count that does not divide 360 would lose the remainder
    // and shift the landings.
    _rewardAngle = 360 / static_cast<int>(TurntableNum.size());
    for (std::size_t i = 0; i < TurntableNum.size() && Root_Turntable; ++i) {
        // Segment i is child i of the wheel, the same index that turn() uses for the prize and the
        // angle.
        engine::Transform* segment = Root_Turntable->transform().child(static_cast<int>(i));
        engine::Transform* num = segment ? segment->find("num") : nullptr;
        if (auto* text = num ? num->gameObject().getComponent<engine::Text>() : nullptr)
            text->setText("+" + std::to_string(TurntableNum[i]));
    }
}

void TurntableUIPanel::Btn_start_But() {
    // Hidden before the video is asked for, so a second press cannot start another. A failure
    // shows them again at once, a success only when the spin ends.
    showButtons(false);
    engine::Ref<TurntableUIPanel> self(this);
    PanelAds::ShowRewardVideo(RewardVideoCallBack(
        [self] {
            if (!self || self->isDestroying()) return;
            PanelSounds::ModeMusic();
            self->turn();
            TipsNotice::Show("AcquiResuccess");
        },
        [self](const std::string&) {
            if (!self || self->isDestroying()) return;
            PanelSounds::ModeMusic();
            self->showButtons(true);
            TipsNotice::Show("FailToget");
        }));
}

void TurntableUIPanel::turn() {
    GameSounds::Play(&Game_AudioClip::turntable);
    // The prize is settled before the wheel moves; the animation only leads to it.
    rewardIndex = randomInt(0, static_cast<int>(TurntableNum.size()) - 1);
    // With no wheel to turn, the drawn prize is paid without a spin.
    if (!Root_Turntable) {
        showButtons(true);
        flyCoins(TurntableNum[static_cast<std::size_t>(rewardIndex)]);
        return;
    }
    engine::Transform& wheel = Root_Turntable->transform();
    // The wheel's angle as it reads now; the spin goes on from there.
    float current = wheel.localEulerAngles().z;
    const float target = spinTarget(current, rewardIndex, _rewardAngle);
    // Copied into the callback, so a later draw into rewardIndex cannot change what this spin
    // pays.
    const int prize = TurntableNum[static_cast<std::size_t>(rewardIndex)];
    engine::Ref<TurntableUIPanel> self(this);
    engine::Transform* turning = &wheel;
    // The getter returns the captured start angle, so the tween counts down past zero without
    // reading the wheel back.
    engine::tween::to<float>([current] { return current; },
                             [turning](float z) { turning->setLocalEulerAngles({0, 0, z}); }, target,
                             kSpinSeconds)
        .ease(engine::Ease::InOutCirc)
        .target(&wheel.gameObject())
        .onComplete([self, prize] {
            if (!self) return;
            // The buttons return before the coins land, so a new spin can begin during the flight.
            self->showButtons(true);
            self->flyCoins(prize);
        });
}

void TurntableUIPanel::flyCoins(int prize) {
    // The prize is the video's reward: it is paid even when the flight
    // cannot be shown, or the wheel closes while the coins fly.
    const auto pay = [prize] {
        PlayerDataMgr& record = PlayerDataMgr::Instance();
        record.Money += prize;
        record.SaveGame_Data();
    };
    auto* coins = openPanelAs<CoinTweenUIPanel>(&Game_UIPanel::CoinTweenUIPanel, "UIPanel", "CoinTweenUIPanel");
    if (!coins) {
        pay();
        return;
    }
    coins->StartInfo();
    const engine::Vec2 from = Root_Turntable ? uiPointOf(Root_Turntable->transform()) : engine::Vec2(0);
    const engine::Vec2 to = Root_Coin ? uiPointOf(Root_Coin->transform()) : engine::Vec2(0);
    engine::Ref<TurntableUIPanel> self(this);
    coins->coinTweenStart(
        from, to,
        [self, pay] {
            // Pays before testing self, so closing the wheel mid-flight does not lose the prize.
            pay();
            if (!self) return;
            // Only the counter's own pulses stop: a spin already under way
            // runs on to its prize.
            if (self->Root_CoinText) {
                // A pulse stopped halfway would leave the counter enlarged or shrunk, hence the
                // scale reset; the text then takes the exact total from the record.
                engine::tween::kill(self->Root_CoinText->transform());
                self->Root_CoinText->transform().setLocalScale({1, 1, 1});
                self->Root_CoinText->setText(std::to_string(PlayerDataMgr::Instance().Money));
            }
            self->timeNum = 0;
        },
        [self, prize] {
            if (self && self->Root_CoinText) startCoinCountUp(*self->Root_CoinText, prize, self->timeNum);
        });
}

void TurntableUIPanel::Btn_close_But() {
    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
    engine::destroy(&gameObject());
}

void TurntableUIPanel::OpenAddCoin() { openFreeCoinsOver(gameObject()); }

// Start and close go together, so neither can be pressed while the video or the spin is running.
void TurntableUIPanel::showButtons(bool shown) {
    if (Btn_start) Btn_start->setActive(shown);
    if (Btn_close) Btn_close->setActive(shown);
}
