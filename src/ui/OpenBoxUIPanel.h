#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// The chest, opened instead of the win panel by a win with three keys: nine
// closed chests under a pulsing highlight, three to open per turn for a key
// each, coins in eight of them and the mode's first skin not yet owned in
// one. A rewarded video gives three keys and a second turn, once. Closing
// leads on to the win panel.
class OpenBoxUIPanel : public engine::Component {
public:
    static constexpr int kChests = 9;
    static constexpr int kOpensPerTurn = 3;
    // The big award when every skin of the mode is owned already.
    static constexpr int kAllSkinsOwnedCoins = 1000;

    engine::Ref<engine::GameObject> Root_Coin;
    engine::Ref<engine::GameObject> Root_Box;
    engine::Ref<engine::GameObject> VideoGet;
    engine::Ref<engine::GameObject> Close;
    engine::Ref<engine::GameObject> Root_award;
    engine::Ref<engine::GameObject> Root_Key;
    engine::Vec3 minScale{1, 1, 1};
    engine::Vec3 maxScale{1.3f, 1.3f, 1};
    std::array<bool, kChests> boxArr{};
    std::array<int, kChests> awardArr{};
    int openNum = 0;
    int awardballIndex = 0;
    // The skin offered as the big award, or -1 when every skin is owned and
    // the big award is paid in coins.
    int configIndex = 0;
    int boxIndex = 0;
    engine::Transform* itemBox = nullptr;
    int outOpenNum = 0;
    int outCoin = 0;
    bool OpenBox_bool = false;
    float timeNum = 0;

    void start() override;

    void OpenChest(int chest);
    void Btn_VideoGet();
    void Btn_close();
    void OpenAddCoin();

private:
    void fillAwards();
    void highlightNext();
    void showCounters();
    void endTurn();
    void paid();
    void setChestsInteractive(bool interactive);
    int* keys() const;
    engine::Transform* chest(int i) const;
    engine::Transform* award(int i) const;

    bool highlighting_ = false;
    bool turnEnded_ = false; // the turn's count-up has begun
};
