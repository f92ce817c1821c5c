/*
 * Runs the shared behaviour of both shops over one ShopKind, which supplies the mode's list and
 * the event names. awake() builds the Sky root, finds the elements and hooks the buttons, and
 * start() shows the ads and sends the opening payload. Arrows and tabs move the index behind
 * itemIndex(); refreshButtons() then picks the buttons that suit the item, and preview() sends it
 * out as an event. Buy, Select and the video award write through the list straight into the
 * PlayerDataMgr record and save it. Close() returns the scene to the played mode before the main
 * menu opens.
 */
#include "ui/ShopUIPanel.h"

#include <string>

#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/Common_Water.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "objects/TipsNotice.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/ButtonHook.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelSounds.h"

namespace {

// The modes by tab index.
constexpr const char* kModes[] = {GameMode::Sky, GameMode::Water, GameMode::Pixel};
// Names of the tab elements under GameSkin, in the same order as kModes, because one index serves
// both arrays.
constexpr const char* kTabs[] = {"Sky", "Water", "Pixel"};

// The returned list is a view: owned and selected point into the record, so writing through them
// changes the player's data. Mode 0 and any unlisted value give the Sky list.
ShopList skinList(PlayerDataMgr& r, int mode) {
    switch (mode) {
    case 1: return {r.PlayerSkin_water, &r.NowplayerSkin_water, &GameTaye::SkinBallCoin_Water};
    case 2: return {r.PlayerSkin_pixel, &r.NowplayerSkin_pixel, &GameTaye::SkinBallCoin_Pixel};
    default: return {r.PlayerSkin_Sky, &r.NowplayerSkin_Sky, &GameTaye::SkinBallCoin_Sky};
    }
}

// Has the same signature as skinList so that either can fill ShopKind::listOf.
ShopList skyBoxList(PlayerDataMgr& r, int mode) {
    switch (mode) {
    case 1: return {r.GameSkyBox_water, &r.Nowgameskybox_water, &GameTaye::SkinBoxCoin_Water};
    case 2: return {r.GameSkyBox_pixel, &r.Nowgameskybox_pixel, &GameTaye::SkinBoxCoin_Pixel};
    default: return {r.GameSkyBox_Sky, &r.Nowgameskybox_Sky, &GameTaye::SkinBoxCoin_Sky};
    }
}

// The closing true puts the success notice ahead of grantAward(), and so ahead of its click sound
// and save.
const ShopKind kSkinShop{skinList,
                         EventName::updateBall,
                         EventName::value_OpenBall,
                         EventName::value_CloseBall,
                         "isInterstitial_ShopSkin",
                         true};
const ShopKind kSkyBoxShop{skyBoxList,
                           EventName::updateSkyBox,
                           EventName::value_OpenSky,
                           EventName::value_CloseSky,
                           "isInterstitial_ShopSky",
                           false};

// Passes null through, so an element missing from the template leaves an empty Ref that later code
// can test.
engine::GameObject* objectOf(engine::Transform* element) { return element ? &element->gameObject() : nullptr; }

void setActive(engine::GameObject* object, bool active) {
    if (object) object->setActive(active);
}

// A buy button shows the item's price (the first child of its child 1) and,
// over it, its not-enough-coins overlay (child 0) while Money is short.
void showPrice(engine::GameObject* buy, int price) {
    if (!buy) return;
    engine::Transform& button = buy->transform();
    // Uses the same comparison as Buy(): with 500 coins a price of 500 leaves the overlay hidden,
    // and 499 coins show it.
    if (engine::Transform* overlay = button.child(0))
        overlay->gameObject().setActive(PlayerDataMgr::Instance().Money < price);
    engine::Transform* holder = button.child(1);
    engine::Transform* label = holder ? holder->child(0) : nullptr;
    // Any missing link in the chain down to the label ends in null, and the price is then left
    // unwritten.
    if (auto* text = label ? label->gameObject().getComponent<engine::Text>() : nullptr)
        text->setText(std::to_string(price));
}

} // namespace

// The base keeps only a reference to the kind, so it must be an object that outlives the panel, as
// this namespace constant does.
ShopSkinUIPanel::ShopSkinUIPanel() : ShopUIPanel(kSkinShop) {}

ShopSkyBoxUIPanel::ShopSkyBoxUIPanel() : ShopUIPanel(kSkyBoxShop) {}

void ShopUIPanel::awake() {
    // The menu's idle camera ends here, before the rebuilt root could start
    // its shake over the showcase view.
    Common::Instance().isIdle = false;
    Common_Water::Instance().isIdle = false;
    Common_PixelBall::Instance().isIdle = false;
    // The shop shows the Sky scene first, whatever mode is played.
    GameMode::RebuildGameRoot(GameMode::Sky);

    const engine::Transform& panel = transform();
    Btn_Black = objectOf(panel.find("Btn_Black"));
    Root_Coin = objectOf(panel.find("Root_Coin"));
    engine::Transform* counter = Root_Coin ? Root_Coin->transform().child(0) : nullptr;
    Root_CoinNum = counter ? counter->gameObject().getComponent<engine::Text>() : nullptr;
    // The string must match the element's name in the template, Bnt_ spelling included.
    Btn_Left = objectOf(panel.find("Bnt_Left"));
    Btn_Right = objectOf(panel.find("Bnt_Right"));
    GameSkin = objectOf(panel.find("GameSkin"));
    But_Buy_1 = objectOf(panel.find("But_Buy_1"));
    But_Buy_2 = objectOf(panel.find("But_Buy_2"));
    But_Select = objectOf(panel.find("But_Select"));
    But_Award = objectOf(panel.find("But_Award"));

    const auto buttonOf = [](engine::GameObject* object) {
        return buttonOn(object ? &object->transform() : nullptr);
    };
    hookButton(buttonOf(Btn_Black.get()), this, &ShopUIPanel::Close);
    hookButton(buttonOf(Root_Coin.get()), this, &ShopUIPanel::OpenAddCoin);
    hookButton(buttonOf(Btn_Left.get()), this, &ShopUIPanel::Btn_Left_But);
    hookButton(buttonOf(Btn_Right.get()), this, &ShopUIPanel::Btn_Right_But);
    // Both buy buttons run the same Buy(), which takes the price from the browsed index and not
    // from the button pressed.
    hookButton(buttonOf(But_Buy_1.get()), this, &ShopUIPanel::Buy);
    hookButton(buttonOf(But_Buy_2.get()), this, &ShopUIPanel::Buy);
    hookButton(buttonOf(But_Select.get()), this, &ShopUIPanel::Select);
    hookButton(buttonOf(But_Award.get()), this, &ShopUIPanel::Award);
    for (int mode = 0; mode < 3 && GameSkin; ++mode)
        if (engine::Button* tab = buttonOn(GameSkin->transform().find(kTabs[mode]))) {
            // The listener holds a Ref and tests it, so a click that comes while the panel is
            // going does nothing.
            engine::Ref<ShopUIPanel> self(this);
            tab->onClick.addListener([self, mode] {
                if (self && !self->isDestroying()) self->Tab(mode);
            });
        }

    showMoney();
    // All four action buttons start hidden; refreshButtons() brings back the fitting ones on a tab
    // or arrow press.
    for (engine::GameObject* buy : {But_Buy_1.get(), But_Buy_2.get(), But_Select.get(), But_Award.get()})
        setActive(buy, false);
}

void ShopUIPanel::start() {
    PanelAds::ShowBanner();
    PanelAds::ShowSwitchedInterstitial(kind_.interstitialSwitch);
    previewPayload(kind_.openPayload);
}

// GameIndex must change first, since list() reads it. The preview goes out after the rebuild, when
// the new mode's root is in place.
void ShopUIPanel::Tab(int mode) {
    PanelSounds::Click();
    GameIndex = mode;
    // Children 3 to 5 of GameSkin are the highlights: mode 1 lights child 4 and turns 3 and 5 off.
    for (int m = 0; m < 3 && GameSkin; ++m)
        if (engine::Transform* highlight = GameSkin->transform().child(3 + m))
            highlight->gameObject().setActive(m == mode);
    // Browsing a mode starts from its selected item; itemIndex() returns a reference, so this sets
    // the shop's own index.
    itemIndex() = *list().selected;
    GameMode::RebuildGameRoot(kModes[mode]);
    refreshButtons();
    previewPayload(kind_.openPayload);
}

void ShopUIPanel::Btn_Left_But() {
    int& item = itemIndex();
    // Wraps round: in a list of six, left from 0 goes to 5. The reference moves the stored index
    // before refreshButtons() reads it.
    item = item <= 0 ? list().size() - 1 : item - 1;
    PanelSounds::Click();
    refreshButtons();
    preview(item);
}

void ShopUIPanel::Btn_Right_But() {
    int& item = itemIndex();
    // The mirror case: in a list of six, right from 5 goes to 0.
    item = item < list().size() - 1 ? item + 1 : 0;
    PanelSounds::Click();
    refreshButtons();
    preview(item);
}

// An owned item offers Select unless it is already selected. One not owned offers a purchase, and
// the last in the list offers the video as well.
void ShopUIPanel::refreshButtons() {
    const ShopList items = list();
    const int item = itemIndex();
    // An index outside the list leaves the buttons as they are, and keeps the owned and price
    // lookups below in range.
    if (item < 0 || item >= items.size()) return;
    if (items.owned[static_cast<std::size_t>(item)]) {
        for (engine::GameObject* hidden : {But_Buy_1.get(), But_Buy_2.get(), But_Award.get()})
            setActive(hidden, false);
        setActive(But_Select.get(), item != *items.selected);
        return;
    }
    setActive(But_Select.get(), false);
    // With six items, item 5 is the last and uses But_Buy_2 beside But_Award, while items 0 to 4
    // use But_Buy_1.
    const bool last = item >= items.size() - 1;
    setActive(But_Buy_1.get(), !last);
    setActive(But_Buy_2.get(), last);
    setActive(But_Award.get(), last);
    showPrice(last ? But_Buy_2.get() : But_Buy_1.get(), (*items.prices)[static_cast<std::size_t>(item)]);
}

void ShopUIPanel::Buy() {
    PanelSounds::Click();
    const ShopList items = list();
    const int item = itemIndex();
    if (item < 0 || item >= items.size()) return;
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    const int price = (*items.prices)[static_cast<std::size_t>(item)];
    if (record.Money < price) {
        TipsNotice::Show("NoCion");
    } else {
        // A purchase also selects the item, so Select is not needed afterwards: 700 coins and a
        // price of 500 leave 200.
        record.Money -= price;
        *items.selected = item;
        items.owned[static_cast<std::size_t>(item)] = true;
        for (engine::GameObject* hidden : {But_Buy_1.get(), But_Buy_2.get(), But_Award.get()})
            setActive(hidden, false);
        TipsNotice::Show("YesGet");
    }
    // Runs on both branches, after the record's fields have been changed, so that the save
    // includes them.
    record.SaveGame_Data();
    showMoney();
}

// Makes no ownership check of its own; it relies on refreshButtons() showing But_Select only for
// an owned item.
void ShopUIPanel::Select() {
    PanelSounds::Click();
    *list().selected = itemIndex();
    setActive(But_Select.get(), false);
    PlayerDataMgr::Instance().SaveGame_Data();
}

void ShopUIPanel::Award() {
    engine::Ref<ShopUIPanel> self(this);
    PanelAds::ShowRewardVideo(RewardVideoCallBack(
        [self] {
            // The result arrives through a callback, so the panel may be going by then; nothing is
            // granted or shown in that case.
            if (!self || self->isDestroying()) return;
            PanelSounds::ModeMusic();
            if (self->kind_.noticeBeforeAward) TipsNotice::Show("AcquiResuccess");
            self->grantAward();
            if (!self->kind_.noticeBeforeAward) TipsNotice::Show("AcquiResuccess");
        },
        [self](const std::string&) {
            if (!self || self->isDestroying()) return;
            PanelSounds::ModeMusic();
            TipsNotice::Show("FailToget");
        }));
}

// Gives the browsed item without touching Money. Only the two buttons offered for an unowned last
// item need hiding.
void ShopUIPanel::grantAward() {
    PanelSounds::Click();
    const ShopList items = list();
    const int item = itemIndex();
    if (item < 0 || item >= items.size()) return;
    *items.selected = item;
    items.owned[static_cast<std::size_t>(item)] = true;
    setActive(But_Buy_2.get(), false);
    setActive(But_Award.get(), false);
    PlayerDataMgr::Instance().SaveGame_Data();
}

void ShopUIPanel::OpenAddCoin() { openFreeCoinsOver(gameObject()); }

void ShopUIPanel::Close() {
    PanelSounds::Click();
    // The rest of the method still reads members, so it depends on destroy() not freeing the panel
    // at once.
    engine::destroy(&gameObject());
    if (GameIndex >= 0 && GameIndex <= 2) previewPayload(kind_.closePayload);
    for (int mode = 0; mode < 3; ++mode) {
        // Only the played mode's root is rebuilt, whichever tab was being browsed.
        if (GameTaye::GamePattern != kModes[mode]) continue;
        GameMode::RebuildGameRoot(kModes[mode]);
        // Asks for the played mode's list directly, because list() would give the browsed tab's.
        const int selected = *kind_.listOf(PlayerDataMgr::Instance(), mode).selected;
        if (selected != itemIndex()) preview(selected);
    }
    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");
}

// Built afresh on each call, so it follows GameIndex; a copy taken before a tab change still
// points at the old mode.
ShopList ShopUIPanel::list() { return kind_.listOf(PlayerDataMgr::Instance(), GameIndex); }

void ShopUIPanel::preview(int item) { EventMgr::Instance().Emit(kind_.previewEvent, item); }

// Payloads share the event with item previews but travel as std::string instead of int, so a
// listener has to tell the two apart.
void ShopUIPanel::previewPayload(const char* payload) {
    EventMgr::Instance().Emit(kind_.previewEvent, std::string(payload));
}

void ShopUIPanel::showMoney() {
    if (Root_CoinNum) Root_CoinNum->setText(std::to_string(PlayerDataMgr::Instance().Money));
}
