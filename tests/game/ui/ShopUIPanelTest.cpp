/*
 * Walks through the shop as a player would: browsing items, buying with coins, winning an item by
 * video, changing tabs and closing. Each step is checked against the purchase buttons shown, the
 * notice picture, the player record and the settings file. A listener attached before the shop
 * opens gathers the preview events, so a test can compare the whole sequence at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "MenuFixture.h"
#include "core/GameMode.h"
#include "core/SettingsStorePath.h"
#include "level/GameRootCtrl.h"
#include "engine/core/Transform.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "sdk/QzUtils.h"
#include "core/LoadMgr.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/TipsUIPanel.h"
#include "ui/ShopUIPanel.h"

namespace {

// The shop preview events heard, as text: "value_OpenBall", "3" ...
struct PreviewLog {
    std::vector<std::string> heard;
    // Events of both names land in one list in the order they come, the name itself being dropped.
    // Data that is neither an int nor a string leaves no entry.
    void hear(const std::string&, const EventData& data) {
        if (const int* item = std::get_if<int>(&data)) heard.push_back(std::to_string(*item));
        if (const std::string* text = std::get_if<std::string>(&data)) heard.push_back(*text);
    }
};

class ShopTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        for (const char* name : {EventName::updateBall, EventName::updateSkyBox})
            EventMgr::Instance().AddListener(name, event_handler(&previews, &PreviewLog::hear));
    }
    // The handlers point into this fixture, while the event manager is reached through a global
    // instance, so they must be removed before the fixture goes. Removal needs the same object and
    // method that were added.
    void TearDown() override {
        for (const char* name : {EventName::updateBall, EventName::updateSkyBox})
            EventMgr::Instance().RemoveListener(name, event_handler(&previews, &PreviewLog::hear));
        MenuTest::TearDown();
    }
    // Searches for the base type, so it finds the skin shop and the sky box shop alike; the tests
    // tell them apart with dynamic_cast.
    ShopUIPanel* openShop(const char* button) {
        click(button);
        shop = engine().scene().findObjectOfType<ShopUIPanel>();
        EXPECT_NE(shop, nullptr);
        frame();
        return shop;
    }
    // Looks only beneath the shop and counts hidden parents too, so a part of a hidden shop is not
    // shown. A missing part gives false.
    bool shown(const char* name) {
        engine::Transform* part = shop->transform().find(name);
        return part && part->gameObject().activeInHierarchy();
    }
    // The purchase buttons shown, in the order Buy_1, Buy_2, Select, Award.
    std::string buttons() {
        // An empty result means that nothing is on offer, as for an item that is both owned and
        // selected.
        std::string out;
        for (const char* name : {"But_Buy_1", "But_Buy_2", "But_Select", "But_Award"})
            if (shown(name)) out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
    std::string price(const char* buy) { return shop->transform().find(std::string(buy) + "/Price/num")->gameObject().getComponent<engine::Text>()->text(); }
    // Tells whether the buy button's first child is on, the mark for too few coins, as with 1000
    // coins against a price of 1850. The underscore is there because short is a keyword.
    bool short_(const char* buy) { return shop->transform().find(buy)->child(0)->gameObject().activeSelf(); }
    int storedInt(const char* key) {
        engine::SettingsStore store(settingsStorePath(dir.path().string(), nullptr, nullptr));
        return store.getInt(key, -1);
    }
    void answerVideo(bool success) {
        QzUtils::rewardVideoAdCallBack(success ? R"({"code":1,"msg":""})" : R"({"code":0,"msg":"no fill"})");
    }
    // Names the notice by comparing its sprite with the loaded pictures. No notice, or one without
    // its image, gives an empty string; any other sprite gives "?".
    std::string noticeShown() {
        auto* notice = engine().scene().findObjectOfType<TipsUIPanel>();
        if (!notice || !notice->_Nogold) return "";
        const auto& images = *LoadMgr::Instance().game_Image;
        const auto sprite = notice->_Nogold->sprite();
        return sprite == images.NoCion ? "NoCion" : sprite == images.YesGet ? "YesGet"
             : sprite == images.YesAdvertising ? "AcquiResuccess" : "?";
    }

    ShopUIPanel* shop = nullptr;
    PreviewLog previews;
};

TEST_F(ShopTest, TooFewCoinsSendThePlayerForFreeCoinsAndBackThenBuyingSelectsTheSkin) {
    record().Money = 1000;
    // Kept only to compare addresses; it is never dereferenced, as the menu's root may be gone by
    // then.
    const engine::GameObject* menuRoot = GameTaye::GameRoot.get();
    ASSERT_NE(openShop("Btn_skin"), nullptr);
    EXPECT_NE(dynamic_cast<ShopSkinUIPanel*>(shop), nullptr);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_NE(GameTaye::GameRoot.get(), menuRoot) << "the shop shows a fresh Sky root";
    EXPECT_EQ(buttons(), "");
    EXPECT_EQ(previews.heard, std::vector<std::string>{"value_OpenBall"});
    // The level's camera settles in the showcase view by the ball (the
    // menu's idle shake must not take over the camera).
    frames(40);
    const engine::Vec3 camera = GameTaye::GameRoot->getComponent<GameRootCtrl>()->_camera->localPosition();
    EXPECT_NEAR(camera.y, 0, 0.01f);
    EXPECT_NEAR(camera.z, -1.5f, 0.01f);

    click("Bnt_Right");
    EXPECT_EQ(buttons(), "But_Buy_1");
    EXPECT_EQ(price("But_Buy_1"), "1850");
    EXPECT_TRUE(short_("But_Buy_1"));
    click("But_Buy_1");
    EXPECT_EQ(noticeShown(), "NoCion");
    EXPECT_EQ(record().Money, 1000);
    EXPECT_FALSE(record().PlayerSkin_Sky[1]);

    // Two free-coin videos over the hidden shop, then back to the same shop.
    click("Root_Coin");
    EXPECT_FALSE(shop->gameObject().activeSelf());
    for (int video = 0; video < 2; ++video) {
        click("Btn_videoGet");
        answerVideo(true);
        for (int i = 0; i < 150; ++i) frame();
    }
    // Each video is worth 500 coins: 1000 + 2 * 500 = 2000, enough for the skin at 1850.
    EXPECT_EQ(record().Money, 2000);
    click("Btn_close");
    EXPECT_TRUE(shop->gameObject().activeSelf());

    click("But_Buy_1");
    EXPECT_EQ(noticeShown(), "YesGet");
    // 2000 - 1850 = 150. The purchase also selects the skin, and both are in the file while the
    // shop is still open.
    EXPECT_EQ(record().Money, 150);
    EXPECT_TRUE(record().PlayerSkin_Sky[1]);
    EXPECT_EQ(record().NowplayerSkin_Sky, 1);
    EXPECT_EQ(storedInt("Money"), 150);
    EXPECT_EQ(storedInt("NowplayerSkin_Sky"), 1);
    EXPECT_EQ(buttons(), "");

    // Back to the first skin: owned, not selected.
    click("Bnt_Left");
    EXPECT_EQ(buttons(), "But_Select");
    click("But_Select");
    EXPECT_EQ(record().NowplayerSkin_Sky, 0);
    EXPECT_EQ(storedInt("NowplayerSkin_Sky"), 0);
    EXPECT_EQ(buttons(), "");
    // Items 1 and 0 were each browsed to and then chosen, yet each is announced only once.
    EXPECT_EQ(previews.heard, (std::vector<std::string>{"value_OpenBall", "1", "0"}));
}

TEST_F(ShopTest, TheLastItemIsWonByVideoTabsRebuildTheirModeAndClosingRebuildsThePlayedMode) {
    ASSERT_NE(openShop("Btn_Scene"), nullptr);
    EXPECT_NE(dynamic_cast<ShopSkyBoxUIPanel*>(shop), nullptr);
    click("Bnt_Left"); // from item 0 to the last Sky box, 3
    EXPECT_EQ(buttons(), "But_Buy_2 But_Award");
    EXPECT_EQ(price("But_Buy_2"), "3500");
    click("But_Award");
    answerVideo(true);
    EXPECT_EQ(noticeShown(), "AcquiResuccess");
    EXPECT_TRUE(record().GameSkyBox_Sky[3]);
    EXPECT_EQ(record().Nowgameskybox_Sky, 3);
    EXPECT_EQ(storedInt("Nowgameskybox_Sky"), 3);
    EXPECT_EQ(record().Money, 0);
    EXPECT_EQ(buttons(), "");

    // The Water tab: its own root, highlight and list of eight.
    const std::string skyRoot = rootName();
    click("Water");
    EXPECT_NE(rootName(), skyRoot);
    const engine::Transform& tabs = shop->GameSkin->transform();
    // The tab highlights are children 3 to 5 of GameSkin, in mode order; Water is number 1, so
    // only child 4 may be on.
    for (int m = 0; m < 3; ++m) EXPECT_EQ(tabs.child(3 + m)->gameObject().activeSelf(), m == 1) << m;
    click("Bnt_Left");
    // Stepping through the items leaves GameIndex at the number of the Water tab.
    EXPECT_EQ(shop->GameIndex, 1);
    EXPECT_EQ(buttons(), "But_Buy_2 But_Award");
    EXPECT_EQ(price("But_Buy_2"), "7500");

    // Closing: the played mode (Sky) again, showing its selected box 3.
    previews.heard.clear();
    // The shop closes from the Water tab, but browsing a tab doesn't change the played mode, so
    // Sky returns with the box won above.
    click("Btn_Black");
    EXPECT_EQ(rootName(), skyRoot);
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(previews.heard, (std::vector<std::string>{"value_CloseSky", "3"}));
}

} // namespace
