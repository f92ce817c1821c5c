#pragma once

#include <array>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class PlayerDataMgr;

// One mode's list in a shop: which items are owned, which one is selected,
// and what each costs (only the first owned.size() prices are reachable).
struct ShopList {
    std::span<bool> owned;
    int* selected = nullptr;
    const std::array<int, 10>* prices = nullptr;

    int size() const { return static_cast<int>(owned.size()); }
};

// What sets the ball-skin shop and the sky-box shop apart.
struct ShopKind {
    // The mode's list, by mode tab 0 Sky, 1 Water, 2 Pixel.
    ShopList (*listOf)(PlayerDataMgr& record, int mode);
    const char* previewEvent;
    const char* openPayload;
    const char* closePayload;
    const char* interstitialSwitch;
    // On a video's success the notice comes before the award.
    bool noticeBeforeAward;
};

// A shop over the live level scene: mode tabs (each rebuilds that mode's
// game root), arrows through the mode's items, which the level controller
// previews, coins to buy them, and a video for the last one. Both shops
// share this behaviour and one template; each gives its kind.
class ShopUIPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> Btn_Black;
    engine::Ref<engine::GameObject> Root_Coin;
    engine::Ref<engine::Text> Root_CoinNum;
    engine::Ref<engine::GameObject> Btn_Left;
    engine::Ref<engine::GameObject> Btn_Right;
    engine::Ref<engine::GameObject> GameSkin;
    // The browsed mode: 0 Sky, 1 Water, 2 Pixel.
    int GameIndex = 0;
    engine::Ref<engine::GameObject> But_Buy_1;
    engine::Ref<engine::GameObject> But_Buy_2;
    engine::Ref<engine::GameObject> But_Select;
    engine::Ref<engine::GameObject> But_Award;

    void awake() override;
    void start() override;

    void Tab(int mode);
    void Btn_Left_But();
    void Btn_Right_But();
    void Buy();
    void Select();
    void Award();
    void OpenAddCoin();
    void Close();

    // The browsed item of the browsed mode.
    virtual int& itemIndex() = 0;

protected:
    explicit ShopUIPanel(const ShopKind& kind) : kind_(kind) {}

private:
    ShopList list();
    void refreshButtons();
    void preview(int item);
    void previewPayload(const char* payload);
    void grantAward();
    void showMoney();

    const ShopKind& kind_;
};

// The ball-skin shop.
class ShopSkinUIPanel : public ShopUIPanel {
public:
    ShopSkinUIPanel();
    int NowBallSkin_Index = 0;
    int& itemIndex() override { return NowBallSkin_Index; }
};

// The sky-box shop.
class ShopSkyBoxUIPanel : public ShopUIPanel {
public:
    ShopSkyBoxUIPanel();
    int NowSkyBox_Index = 0;
    int& itemIndex() override { return NowSkyBox_Index; }
};
