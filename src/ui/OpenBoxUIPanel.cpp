/*
 * Runs the chest panel as chains of tween callbacks over shared per-chest arrays. start() finds
 * the parts, hooks the buttons, deals the prizes and starts the highlight, which calls itself
 * after each pulse until openNum reaches kOpensPerTurn. OpenChest() books a chest's result at once
 * and plays its reveal afterwards; the first reveal to finish with the turn's opens used up calls
 * endTurn(), whose count-up leads to paid(). There outCoin moves into the saved money, and the
 * panel then offers the video or closes.
 */
#include "ui/OpenBoxUIPanel.h"

#include <string>

#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "objects/TipsNotice.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/ButtonHook.h"
#include "ui/CoinCountUp.h"
#include "ui/GameHaptics.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelRandom.h"
#include "ui/PanelSounds.h"

namespace {

// One direction of the pulse; growing and shrinking back give each chest 0.4 s.
constexpr float kPulseSeconds = 0.2f;
// Times the shake, then the chest's fade and the prize's growth side by side, so a prize is fully
// out about 1 s after the press.
constexpr float kRevealSeconds = 0.5f;
// Amounts from this many coins up are shown in red once found.
constexpr int kRichChest = 200;

bool skyMode() { return GameTaye::GamePattern == GameMode::Sky; }

// A view of the record's own flags, not a copy: OpenChest() grants a skin by writing through it.
// As in skinIcon() and keys(), whatever is not Sky uses the Pixel data.
std::span<bool> modeSkins() {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    return skyMode() ? std::span<bool>(record.PlayerSkin_Sky) : std::span<bool>(record.PlayerSkin_pixel);
}

// Null for a negative index, one past the icon list, or a catalog that is not loaded.
std::shared_ptr<engine::Sprite> skinIcon(int skin) {
    const auto& images = LoadMgr::Instance().game_Image;
    if (!images || skin < 0) return nullptr;
    const auto& icons = skyMode() ? images->Game_ImageBalllist_Sky : images->Game_ImageBalllist_Pixel;
    return skin < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(skin)] : nullptr;
}

engine::GameObject* objectOf(engine::Transform* element) { return element ? &element->gameObject() : nullptr; }

void setActive(engine::Transform* element, bool active) {
    if (element) element->gameObject().setActive(active);
}

template <class T> T* componentOf(engine::Transform* element) {
    return element ? element->gameObject().getComponent<T>() : nullptr;
}

} // namespace

void OpenBoxUIPanel::start() {
    PanelAds::ShowBanner();
    PanelAds::ShowSwitchedInterstitial("isInterstitial_OpenBox");

    const engine::Transform& panel = transform();
    Root_Coin = objectOf(panel.find("Root_Coin"));
    Root_Box = objectOf(findInPanel(panel, "Root_box"));
    VideoGet = objectOf(panel.find("Btn_VideoGet"));
    Close = objectOf(panel.find("Btn_close"));
    Root_award = objectOf(findInPanel(panel, "Root_award"));
    Root_Key = objectOf(findInPanel(panel, "Root_Key"));

    hookButton(buttonOn(Root_Coin ? &Root_Coin->transform() : nullptr), this, &OpenBoxUIPanel::OpenAddCoin);
    hookButton(buttonOn(VideoGet ? &VideoGet->transform() : nullptr), this, &OpenBoxUIPanel::Btn_VideoGet);
    hookButton(buttonOn(Close ? &Close->transform() : nullptr), this, &OpenBoxUIPanel::Btn_close);
    for (int i = 0; i < kChests; ++i)
        if (engine::Button* button = buttonOn(chest(i))) {
            // The listener holds its own copy of i, so each button opens the chest at its own
            // position.
            engine::Ref<OpenBoxUIPanel> self(this);
            button->onClick.addListener([self, i] {
                if (self && !self->isDestroying()) self->OpenChest(i);
            });
        }
    // Both ways out stay hidden until paid() has banked the first turn, so neither button can cut
    // a count-up short.
    if (VideoGet) VideoGet->setActive(false);
    if (Close) Close->setActive(false);

    fillAwards();
    highlightNext();
    showCounters();
    // True while the extra turn is still on offer; the rewarded video clears it.
    OpenBox_bool = true;
}

// Deals all nine prizes up front, so the order in which chests are opened does not change what
// they hold.
void OpenBoxUIPanel::fillAwards() {
    awardballIndex = randomInt(0, kChests - 1);
    const std::span<bool> skins = modeSkins();
    configIndex = -1;
    // Stops at the first skin not owned: flags true, true, false give 2. If none is free,
    // configIndex stays -1 and the big award becomes coins.
    for (std::size_t i = 0; i < skins.size() && configIndex < 0; ++i)
        if (!skins[i]) configIndex = static_cast<int>(i);

    engine::Image* bigAwardIcon = componentOf<engine::Image>(findInPanel(transform(), "bigAwardIcon"));
    for (int i = 0; i < kChests; ++i) {
        engine::Transform* prize = award(i);
        engine::Transform* ball = prize ? prize->child(0) : nullptr;
        engine::Transform* coins = prize ? prize->child(1) : nullptr;
        const bool skinPrize = i == awardballIndex && configIndex >= 0;
        if (skinPrize) {
            // Worth no coins, so opening this chest adds nothing to outCoin.
            awardArr[static_cast<std::size_t>(i)] = 0;
            if (auto* image = componentOf<engine::Image>(ball)) image->setSprite(skinIcon(configIndex));
            if (bigAwardIcon) bigAwardIcon->setSprite(skinIcon(configIndex));
            setActive(coins, false);
            continue;
        }
        // With every skin owned the big award is a heap of coins.
        const int amount = i == awardballIndex ? kAllSkinsOwnedCoins : 10 * randomInt(1, 29);
        awardArr[static_cast<std::size_t>(i)] = amount;
        setActive(ball, false);
        if (auto* text = componentOf<engine::Text>(prize ? prize->find("Coin/num") : nullptr))
            text->setText(std::to_string(amount));
        // The enlarged picture takes the sprite of this award's own coin child, as there is no
        // skin to show.
        if (i == awardballIndex && bigAwardIcon)
            if (auto* coinPicture = componentOf<engine::Image>(coins)) bigAwardIcon->setSprite(coinPicture->sprite());
    }
}

// Pulses one closed chest and calls itself when the pulse ends. highlighting_ is true exactly
// while this chain runs, which lets the video's callback tell whether it must start a new one.
void OpenBoxUIPanel::highlightNext() {
    if (openNum >= kOpensPerTurn) {
        highlighting_ = false;
        return;
    }
    highlighting_ = true;
    // Skips opened chests, wrapping after the last: with boxIndex 8 and chests 8 and 0 open, chest
    // 1 is pulsed and boxIndex moves on to 2. The try limit bounds the search to one round.
    for (int tries = 0; tries < kChests && boxArr[static_cast<std::size_t>(boxIndex)]; ++tries)
        boxIndex = (boxIndex + 1) % kChests;
    itemBox = chest(boxIndex);
    boxIndex = (boxIndex + 1) % kChests;
    if (!itemBox) {
        highlighting_ = false;
        return;
    }
    // The panel may be destroyed in mid-pulse, so each callback tests self before touching it or
    // the chest.
    engine::Ref<OpenBoxUIPanel> self(this);
    engine::Transform* pulsed = itemBox;
    engine::tween::scale(*pulsed, maxScale, kPulseSeconds).ease(engine::Ease::Flash).onComplete([self, pulsed] {
        if (!self) return;
        engine::tween::scale(*pulsed, self->minScale, kPulseSeconds).ease(engine::Ease::Flash).onComplete([self] {
            if (self) self->highlightNext();
        });
    });
}

void OpenBoxUIPanel::showCounters() {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    engine::Transform* counter = Root_Coin ? Root_Coin->transform().child(0) : nullptr;
    if (auto* text = componentOf<engine::Text>(counter)) text->setText(std::to_string(record.Money));
    if (!Root_Key) return;
    // Read afresh from the record on each call, so callers change the key count first and then
    // call this.
    const int held = *keys();
    for (int k = 0; k < 3; ++k) {
        engine::Transform* slot = Root_Key->transform().child(k);
        setActive(slot ? slot->child(0) : nullptr, k < held);
    }
    if (auto* text = componentOf<engine::Text>(Root_Key->transform().find("KeyText")))
        text->setText(std::to_string(held));
}

// Books the result before any animation, so a second press on the same chest is refused while it
// still shakes.
void OpenBoxUIPanel::OpenChest(int i) {
    PanelSounds::Click();
    // A refused press has already made its click sound but costs no key.
    if (i < 0 || i >= kChests || openNum >= kOpensPerTurn || boxArr[static_cast<std::size_t>(i)]) return;
    *keys() -= 1;
    boxArr[static_cast<std::size_t>(i)] = true;
    outCoin += awardArr[static_cast<std::size_t>(i)];
    // The skin is saved with the turn's coins and spent keys, when the
    // count-up pays them, so that quitting mid-turn keeps keys and coins in
    // step.
    if (i == awardballIndex && configIndex >= 0) modeSkins()[static_cast<std::size_t>(configIndex)] = true;
    showCounters();
    // openNum counts this turn and is reset by the video; outOpenNum counts both turns and is
    // never reset, so it tells the second turn's end (6) from the first's (3).
    ++openNum;
    ++outOpenNum;
    GameHaptics::Vibrate();

    engine::Transform* box = chest(i);
    if (!box) return;
    engine::Ref<OpenBoxUIPanel> self(this);
    engine::tween::shakePosition(*box, kRevealSeconds, {10, 10, 0}, 10, 180, true).onComplete([self, box, i] {
        if (!self) return;
        if (auto* image = box->gameObject().getComponent<engine::Image>()) {
            if (const auto& images = LoadMgr::Instance().game_Image) image->setSprite(images->OpenBox);
            // The fade can outlive the image, so both lambdas go through a Ref: a lost image reads
            // as 0 and ignores writes.
            engine::Ref<engine::Image> picture(image);
            engine::tween::fade([picture] { return picture ? picture->alpha() : 0.0f; },
                                [picture](float a) {
                                    if (picture) picture->setAlpha(a);
                                },
                                0, kRevealSeconds)
                .target(image);
        }
        engine::Transform* prize = self->award(i);
        if (!prize) return;
        engine::tween::scale(*prize, {1, 1, 0}, kRevealSeconds).onComplete([self] {
            if (!self) return;
            for (int c = 0; c < kChests; ++c) {
                const std::size_t at = static_cast<std::size_t>(c);
                // Goes over all opened chests, not just this one. The big award keeps its colour
                // even at 1000 coins; of the others, 190 stays as it is and 200 turns red.
                if (!self->boxArr[at] || c == self->awardballIndex || self->awardArr[at] < kRichChest) continue;
                engine::Transform* prizeOf = self->award(c);
                if (auto* text = componentOf<engine::Text>(prizeOf ? prizeOf->find("Coin/num") : nullptr))
                    text->setColor({1, 0.2f, 0.2f, 1});
            }
            // Quick presses leave several reveals running once openNum is 3. The first to finish
            // ends the turn, and turnEnded_ stops the rest from paying it again.
            if (self->openNum >= kOpensPerTurn && !self->turnEnded_) self->endTurn();
        });
    });
}

// Counts the turn's coins up on the money label and pays when that ends; without a label it pays
// at once.
void OpenBoxUIPanel::endTurn() {
    turnEnded_ = true;
    engine::Transform* counter = Root_Coin ? Root_Coin->transform().child(0) : nullptr;
    engine::Ref<OpenBoxUIPanel> self(this);
    if (auto* text = componentOf<engine::Text>(counter))
        startCoinCountUp(*text, outCoin, timeNum, [self] {
            if (self) self->paid();
        });
    else
        paid();
    // After the first turn outOpenNum is 3, within the limit of 5, so the closed chests are locked
    // until the video. After the second it is 6 and paid() closes the panel.
    if (outOpenNum <= 2 * kOpensPerTurn - 1) {
        setChestsInteractive(false);
    } else {
        if (VideoGet) VideoGet->setActive(false);
        if (Close) Close->setActive(false);
    }
}

// The end of the count-up: the turn's coins, its spent keys and a skin won
// are saved together.
void OpenBoxUIPanel::paid() {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.Money += outCoin;
    record.SaveGame_Data();
    // Cleared once banked, so the second turn pays only its own coins: after 50 + 120 + 0 = 170,
    // it starts again from 0.
    outCoin = 0;
    timeNum = 0;
    showCounters();
    if (outOpenNum > 2 * kOpensPerTurn - 1) {
        Btn_close();
    } else if (OpenBox_bool) {
        if (VideoGet) VideoGet->setActive(true);
        if (Close) Close->setActive(true);
    }
}

// Leaves opened chests as their reveal left them; closed ones also return to minScale, whichever
// way the lock is switched.
void OpenBoxUIPanel::setChestsInteractive(bool interactive) {
    for (int i = 0; i < kChests; ++i) {
        if (boxArr[static_cast<std::size_t>(i)]) continue;
        engine::Transform* box = chest(i);
        if (engine::Button* button = buttonOn(box)) button->setInteractable(interactive);
        if (box) box->setLocalScale(minScale);
    }
}

void OpenBoxUIPanel::Btn_VideoGet() {
    engine::Ref<OpenBoxUIPanel> self(this);
    PanelAds::ShowRewardVideo(RewardVideoCallBack(
        [self] {
            // The reward may arrive after the panel has begun to close, or a second time; either
            // way it is dropped, so only one extra turn is given.
            if (!self || self->isDestroying() || !self->OpenBox_bool) return;
            PanelSounds::ModeMusic();
            self->OpenBox_bool = false;
            if (self->VideoGet) self->VideoGet->setActive(false);
            if (self->Close) self->Close->setActive(false);
            *self->keys() = kOpensPerTurn;
            // The new keys are saved right away, while the coins of the coming turn wait for
            // paid().
            PlayerDataMgr::Instance().SaveGame_Data();
            self->setChestsInteractive(true);
            self->openNum = 0;
            self->turnEnded_ = false;
            self->showCounters();
            // The last pulse of the first turn may still be running and will carry on by itself
            // now that openNum is 0; starting another would run two highlights at once.
            if (!self->highlighting_) self->highlightNext();
            TipsNotice::Show("AcquiResuccess");
        },
        [self](const std::string&) {
            // Nothing else changes on a refusal: the offer stands, and the player can try again or
            // close.
            if (!self || self->isDestroying()) return;
            PanelSounds::ModeMusic();
            TipsNotice::Show("FailToget");
        }));
}

void OpenBoxUIPanel::Btn_close() {
    // Keeps a second call, from a press or from paid(), from opening another win panel.
    if (isDestroying()) return;
    PanelSounds::Click();
    openPanel(&Game_UIPanel::GameWinUIPanel, "UIPanel", "GameWinUIPanel");
    engine::destroy(&gameObject());
}

void OpenBoxUIPanel::OpenAddCoin() { openFreeCoinsOver(gameObject()); }

// Points into the live record, so writing through it spends or grants keys directly; the change
// reaches the save with the next SaveGame_Data().
int* OpenBoxUIPanel::keys() const {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    return skyMode() ? &record.GameKey_Sky : &record.GameKey_pixel;
}

engine::Transform* OpenBoxUIPanel::chest(int i) const { return Root_Box ? Root_Box->transform().child(i) : nullptr; }

engine::Transform* OpenBoxUIPanel::award(int i) const {
    return Root_award ? Root_award->transform().child(i) : nullptr;
}
