/*
 * Runs the reward screen from the first sweep of the arrow to the payout. start sets the arrow and
 * the backdrop pulse going, two tween loops that restart themselves. Btn_Close_But ends both,
 * advances the level and hands over to CoinTweenUIPanel, which calls GoldTween when the coins set
 * off and finish when they have landed. The video button takes the same path after raising
 * getCoinNum. Money changes only in finish, so everything before that works with the old balance.
 */
#include "ui/GameWinUIPanel.h"

#include <array>
#include <string>

#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "objects/TipsNotice.h"
#include "sdk/QzGameAnalytics.h"
#include "ui/ButtonHook.h"
#include "ui/CoinCountUp.h"
#include "ui/CoinTweenUIPanel.h"
#include "ui/ModeRecord.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelSounds.h"

namespace {

struct ArrowStop {
    int multiple;
    int label; // the child of "Btn_VideoGet" shown
};

// By arrow position 0..4, left to right. Each stop pays the multiple its
// label promises: x2, x3, x5, x3, x2.
constexpr std::array<ArrowStop, 5> kStops{{{2, 0}, {3, 1}, {5, 2}, {3, 1}, {2, 0}}};
// The time of one slide between neighbouring stops, and so the time each multiplier stays on
// offer.
constexpr float kSlideSeconds = 0.5f;
// Stops 0 to 4 lie at x -230, -115, 0, 115 and 230.
constexpr float kStopSpacing = 115;

// Null for a missing element as well as for one without a text, so callers need a single test.
engine::Text* textOf(engine::Transform* object) {
    return object ? object->gameObject().getComponent<engine::Text>() : nullptr;
}

void setActive(engine::Transform* object, bool active) {
    if (object) object->gameObject().setActive(active);
}

} // namespace

void GameWinUIPanel::awake() {
    PanelAds::ShowBanner();
    const engine::Transform& panel = transform();
    engine::Transform* coinButton = panel.find("Root_Coin");
    CoinNum = textOf(coinButton ? coinButton->child(0) : nullptr);
    Root_LevelTips = findInPanel(panel, "Root_LevelTips");
    Text_getCoin = textOf(findInPanel(panel, "Root_GetTipsText"));
    Root_CoinMultiple = findInPanel(panel, "Root_CoinMultiple");
    if (engine::Transform* video = panel.find("Btn_VideoGet")) Btn_VideoGet = &video->gameObject();
    // Two similar names: the field Root_GetTips holds the element "Root_GetTip", while
    // "Root_GetTips" is looked up below for CoinIcon, where the coins start.
    if (engine::Transform* backdrop = panel.find("Root_GetTip")) Root_GetTips = &backdrop->gameObject();
    if (engine::Transform* close = panel.find("Btn_Close")) Btn_Close = close->gameObject().getComponent<engine::Button>();
    if (coinButton) Root_Coin = coinButton->gameObject().getComponent<engine::Button>();
    arrows = Root_CoinMultiple ? Root_CoinMultiple->child(0) : nullptr;
    CoinIcon = findInPanel(panel, "Root_GetTips");
    icon = findInPanel(panel, "Coinweiz");
    Root_Key = panel.find("Root_Key");
    showMoney();

    hookButton(Btn_VideoGet ? Btn_VideoGet->getComponent<engine::Button>() : nullptr, this,
               &GameWinUIPanel::Btn_VideoGet_But);
    hookButton(Btn_Close.get(), this, &GameWinUIPanel::Btn_Close_But);
    // Only the click sound; this button opens nothing here.
    if (Root_Coin) Root_Coin->onClick.addListener(PanelSounds::Click);

    // Reported before Btn_Close_But raises Gamepass, so the number is that of the level just won.
    const ModeRecord mode = ModeRecord::Current();
    if (mode.isMode()) QzGameAnalytics::GameWin(*mode.Gamepass, GameTaye::GamePattern);
}

void GameWinUIPanel::start() {
    showMoney();
    arrowsMultiple = 0;
    isRight = true;
    getCoinNum = 50;
    arrowsIndex = 2;
    showKeySlots(Root_Key, ModeRecord::Current());
    // The order of these calls matters. updateMultiple moves arrowsIndex from 2 to 3 and starts
    // the slide, updateCoin takes the multiplier 3 from there, and updateProperty then puts the
    // plain 50 over the 150 just written.
    updateMultiple();
    updateCoin();
    updateProperty();
    BGTween();
}

void GameWinUIPanel::updateMultiple() {
    // Turns round at either end, so the index runs 3, 4, 3, 2, 1, 0, 1 and so on and never leaves
    // 0 to 4.
    if (isRight) {
        arrowsIndex += 1;
        if (arrowsIndex == 4) isRight = false;
    } else {
        arrowsIndex -= 1;
        if (arrowsIndex == 0) isRight = true;
    }
    if (!arrows) return;
    engine::Ref<GameWinUIPanel> self(this);
    // Centres the five stops on 0: index 3 gives 345 - 230 = 115.
    engine::tween::localMoveX(*arrows, static_cast<float>(arrowsIndex) * kStopSpacing - 2 * kStopSpacing,
                              kSlideSeconds)
        .ease(engine::Ease::Flash)
        .onComplete([self] {
            if (!self) return;
            // Has to come before updateMultiple, which moves arrowsIndex on to the next stop. The
            // multiplier of the stop just reached then holds during the next slide.
            self->updateCoin();
            self->updateMultiple();
        });
}

void GameWinUIPanel::updateCoin() {
    // Needs arrowsIndex within 0 to 4. At index 2 the multiplier is 5, label 2 is shown, and a
    // reward of 50 reads 250.
    const ArrowStop& stop = kStops[static_cast<std::size_t>(arrowsIndex)];
    arrowsMultiple = stop.multiple;
    if (Btn_VideoGet)
        for (int i = 0; i < 3; ++i) setActive(Btn_VideoGet->transform().child(i), i == stop.label);
    if (Text_getCoin) Text_getCoin->setText(std::to_string(getCoinNum * arrowsMultiple));
}

void GameWinUIPanel::updateProperty() {
    showMoney();
    const ModeRecord mode = ModeRecord::Current();
    GamePass = mode.isMode() ? *mode.Gamepass : 0;
    for (int i = 0; i < 4 && Root_LevelTips; ++i) {
        // Child 0 is skipped. For level 7 the children 1 to 4 get 7, 8, 9 and 10, and the first of
        // them shows its image in place of the number.
        engine::Transform* step = Root_LevelTips->child(i + 1);
        if (!step) break;
        engine::Transform* num = step->find("num");
        if (engine::Text* text = textOf(num)) text->setText(std::to_string(GamePass + i));
        setActive(step->find("Image"), i == 0);
        setActive(num, i != 0);
    }
    if (engine::Text* level = levelText()) level->setText(std::to_string(GamePass));
    if (Text_getCoin) Text_getCoin->setText(std::to_string(getCoinNum));
}

void GameWinUIPanel::BGTween() {
    if (!Root_GetTips) return;
    engine::Ref<GameWinUIPanel> self(this);
    // One second up and one second down, then the method calls itself again, until the tweens are
    // killed or the panel goes.
    engine::tween::scale(Root_GetTips->transform(), {1.2f, 1.2f, 0}, 1).onComplete([self] {
        if (!self || !self->Root_GetTips) return;
        engine::tween::scale(self->Root_GetTips->transform(), {1, 1, 0}, 1).onComplete([self] {
            if (self) self->BGTween();
        });
    });
}

void GameWinUIPanel::Btn_VideoGet_But() {
    engine::Ref<GameWinUIPanel> self(this);
    PanelAds::ShowRewardVideo(RewardVideoCallBack(
        [self] {
            // An answer that comes once the reward is on its way (or the
            // panel is gone) pays nothing more.
            if (!self || self->closing_) return;
            PanelSounds::ModeMusic();
            // Has to come before Btn_Close_But, because the count-up and finish both use
            // getCoinNum, and finish runs inside that call when no coin panel opens. At x5 the 50
            // becomes 250.
            self->getCoinNum *= self->arrowsMultiple;
            if (self->Text_getCoin) self->Text_getCoin->setText(std::to_string(self->getCoinNum));
            self->Btn_Close_But();
            TipsNotice::Show("AcquiResuccess");
        },
        [self](const std::string&) {
            if (!self || self->closing_) return;
            PanelSounds::ModeMusic();
            TipsNotice::Show("FailToget");
        }));
}

void GameWinUIPanel::Btn_Close_But() {
    if (closing_) return;
    // Set first, so a second click or a late video answer can't advance the level or pay again.
    closing_ = true;
    // Stops the arrow and the pulse. It has to come before the coin panel opens, or it would stop
    // the coins' tweens too.
    engine::tween::killAll();
    PanelSounds::Click();
    if (const ModeRecord mode = ModeRecord::Current(); mode.isMode()) {
        *mode.Gamepass += 1;
        // Saves the new level before the coins fly; the coins themselves are saved in finish.
        PlayerDataMgr::Instance().SaveGame_Data();
    }
    if (Btn_VideoGet) Btn_VideoGet->setActive(false);
    if (Btn_Close) Btn_Close->gameObject().setActive(false);
    setActive(Root_CoinMultiple, false);

    engine::Ref<GameWinUIPanel> self(this);
    auto* coins = openPanelAs<CoinTweenUIPanel>(&Game_UIPanel::CoinTweenUIPanel, "UIPanel", "CoinTweenUIPanel");
    if (!coins) {
        // Without the animation the reward is paid at once.
        finish();
        return;
    }
    // Counts the coins, which coinTweenStart relies on.
    coins->StartInfo();
    coins->coinTweenStart(
        CoinIcon ? uiPointOf(*CoinIcon) : engine::Vec2(0), icon ? uiPointOf(*icon) : engine::Vec2(0),
        [self] {
            if (self) self->finish();
        },
        [self] {
            if (self) self->GoldTween();
        });
}

void GameWinUIPanel::GoldTween() {
    // timeNum is the progress of the count-up and starts at 0. The five pulses take about a second
    // and a coin's flight between half a second and one, so finish may cut the count short.
    if (CoinNum) startCoinCountUp(*CoinNum, getCoinNum, timeNum);
}

void GameWinUIPanel::finish() {
    // Ends the count-up before Money changes, since a pulse adds its share to the current Money:
    // with 100 coins and a reward of 50, a pulse at 0.6 after the payment would show 180.
    engine::tween::killAll();
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.Money += getCoinNum;
    // Shows the exact new balance, whichever pulse the count-up had reached.
    showMoney();
    record.SaveGame_Data();
    engine::destroy(&gameObject());
    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
    timeNum = 0;
}

void GameWinUIPanel::showMoney() {
    if (CoinNum) CoinNum->setText(std::to_string(PlayerDataMgr::Instance().Money));
}

// Found by position: the first child of the panel's second child.
engine::Text* GameWinUIPanel::levelText() const {
    engine::Transform* title = transform().child(1);
    return textOf(title ? title->child(0) : nullptr);
}
