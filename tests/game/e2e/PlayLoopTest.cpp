#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/Common.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/GameTypes.h"
#include "core/Game_Image.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SettingsStorePath.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/TouchTracker.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/GameRootCtrl.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzClock.h"
#include "sdk/support/LogCapture.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"
#include "ui/GameLoseUIPanel.h"
#include "ui/GameUIPanel.h"
#include "ui/GameWinUIPanel.h"
#include "ui/AddCoinUIPanel.h"
#include "ui/MainUIPanel.h"
#include "ui/OpenBoxUIPanel.h"
#include "ui/ShopUIPanel.h"
#include "ui/TurntableUIPanel.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

constexpr std::int64_t kFinger = 7;

// Counts the coins the ball picks up: each pickup asks for its effect once.
struct CoinPickups {
    int count = 0;
    void hear(const std::string&, const EventData&) { ++count; }
};

// The game as it ships, started the way the program starts it, on a phone
// screen: the first scene with its launcher, the real catalogs, Sky levels,
// Bullet world and a SQLite save in a fresh data folder, frames run by the
// game loop on the headless backend. The SDK runs in development mode, so
// its debug ad agent grants every rewarded video. The player acts only
// through fingers on the screen.
class PlayLoopTest : public testing::Test {
protected:
    void SetUp() override {
        useShippedGame();
        for (bool* flag : {&Common::Instance().isGame, &Common::Instance().isIdle}) *flag = false;
        PlatUtils::select(false, true);
        // The ad policy spaces interstitials on the SDK's wall clock.
        QzClock::set(1'700'000'000'000);

        engine_.app().dataDir = dir_.path().string();
        engine_.app().platform = engine::RuntimePlatform::Android;
        std::string error;
        ASSERT_TRUE(backend_.open(engine_, error)) << error;
        engine_.subsystem<engine::Audio>().setDevice(backend_.openAudioDevice(engine_));
        PlayerDataMgr::Instance();
        ASSERT_NE(engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main")), nullptr);
        loop_.setInputFeed([this](engine::Engine& running) {
            fingers_.beginFrame(running.input());
            if (act_) act_(running.input());
        });
    }

    void TearDown() override {
        if (auto* bus = engine_.scene().findObjectOfType<EventMgr>(true))
            bus->RemoveListener(EventName::playGetCoinParticle, event_handler(&coins_, &CoinPickups::hear));
        PlatUtils::select(false, false);
        QzClock::useSystemClock();
    }

    // --- running and touching ------------------------------------------------

    // One frame of the game loop; act is what the finger does in it.
    void frame(std::function<void(engine::Input&)> act = {}) {
        act_ = std::move(act);
        loop_.setFrameLimit(loop_.framesRun() + 1);
        std::string error;
        EXPECT_TRUE(loop_.run(error)) << error;
        act_ = nullptr;
    }
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) frame();
        return done();
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
    }

    // A finger down and up again on the same spot.
    void tap(Vec2 at) {
        frame([&](engine::Input& in) { fingers_.down(kFinger, at, in); });
        frame([&](engine::Input& in) { fingers_.up(kFinger, at, in); });
        frame();
    }
    void tapOn(const Transform* element) {
        ASSERT_NE(element, nullptr);
        const auto* rect = element->gameObject().getComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << element->gameObject().name() << " is not on the screen";
        const engine::Vec4 r = rect->screenRect();
        tap({r.x + r.z / 2, r.y + r.w / 2});
    }
    // A finger put down at `from`, moved by `step` pixels in each of `moves`
    // frames, then lifted. On a phone the pointer axes follow the finger.
    void drag(Vec2 from, Vec2 step, int moves) {
        frame([&](engine::Input& in) { fingers_.down(kFinger, from, in); });
        for (int i = 1; i <= moves; ++i)
            frame([&](engine::Input& in) {
                fingers_.move(kFinger, from + step * static_cast<float>(i), in);
                in.setPointerAxes(step * in.pointerAxisScale());
            });
        frame([&](engine::Input& in) { fingers_.up(kFinger, from + step * static_cast<float>(moves), in); });
    }
    // The lower middle of the screen, where no UI element catches a finger.
    Vec2 freeScreen() const { return {270, 200}; }

    // --- what the player sees ------------------------------------------------

    template <class Panel> Panel* open() {
        auto* panel = engine_.scene().findObjectOfType<Panel>();
        return panel && !panel->isDestroying() ? panel : nullptr;
    }
    GameUIPanel* hud() {
        GameObject* named = engine_.scene().find("GameUIPanel");
        return named && !named->isDestroying() ? named->getComponent<GameUIPanel>() : nullptr;
    }
    static std::string textOf(const Transform* element) {
        const auto* text = element ? element->gameObject().getComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text>";
    }
    // The four level numbers of a "Root_LevelTips" row.
    static std::string levelRow(const Transform& tips) {
        std::string row;
        for (int i = 1; i <= 4; ++i) row += (i > 1 ? " " : "") + textOf(tips.child(i)->child(0));
        return row;
    }
    // How many of the HUD's five life slots show the current ball's icon.
    int lifeSlotsShown(const GameUIPanel& panel) const {
        const auto& icon = LoadMgr::Instance().game_Image->Game_ImageBalllist_Sky.at(
            static_cast<std::size_t>(PlayerDataMgr::Instance().NowplayerSkin_Sky));
        const Transform& slots = panel.Root_Reset->transform();
        EXPECT_EQ(slots.childCount(), 5);
        int shown = 0;
        for (int k = 0; k < slots.childCount(); ++k) {
            const auto* image = slots.child(k)->gameObject().getComponent<engine::Image>();
            shown += image->sprite() == icon;
            EXPECT_TRUE(image->sprite() == icon || image->sprite() == panel.sprite) << "slot " << k;
        }
        return shown;
    }

    // --- the level ----------------------------------------------------------

    GameRootCtrl& sky() const {
        GameObject* root = GameTaye::GameRoot.get();
        auto* ctrl = root ? root->getComponent<GameRootCtrl>() : nullptr;
        EXPECT_NE(ctrl, nullptr) << "no Sky game root";
        return *ctrl;
    }
    Transform& ball() const { return *sky()._playerBall; }
    // The test's hand lifts the ball and sets it down at rest.
    void putBall(Vec3 at) const {
        auto* body = ball().gameObject().getComponent<engine::Rigidbody>();
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
        ball().setPosition(at);
    }
    void countCoinPickups() {
        EventMgr::Instance().AddListener(EventName::playGetCoinParticle, event_handler(&coins_, &CoinPickups::hear));
    }

    PlayerDataMgr& record() { return PlayerDataMgr::Instance(); }

    CoinPickups coins_;
    LogCapture sdkLog_;
    TempDir dir_;
    engine::Engine engine_;
    engine::HeadlessBackend backend_;
    engine::GameLoop loop_{engine_, backend_};
    engine::TouchTracker fingers_;
    std::function<void(engine::Input&)> act_;
};

TEST_F(PlayLoopTest, AFreshPlayerLosesRevivesWithAVideoAndWinsSkyLevelOne) {
    // Loading ends on the main menu of level 1 with nothing in the purse.
    ASSERT_TRUE(runUntil([&] { return open<MainUIPanel>() != nullptr; }, 600)) << "no main menu after loading";
    EXPECT_EQ(engine_.scene().find("LoadingUIPanel"), nullptr);
    EXPECT_EQ(GameTaye::GamePattern, GameMode::Sky);
    countCoinPickups();
    seconds(1); // the ball settles at the gate
    EXPECT_EQ(levelRow(open<MainUIPanel>()->Root_LevelTips->transform()), "1 2 3 4");
    EXPECT_EQ(open<MainUIPanel>()->CoinNum->text(), "0");
    ASSERT_TRUE(engine::EventSystem::current().raycastAll(freeScreen()).empty())
        << "the menu covers the spot where the player starts";

    // A tap on the level starts nothing; a drag starts the run.
    tap(freeScreen());
    EXPECT_NE(open<MainUIPanel>(), nullptr);
    EXPECT_EQ(hud(), nullptr);
    EXPECT_FALSE(Common::Instance().isGame);

    drag(freeScreen(), {0, 12}, 4);
    EXPECT_EQ(open<MainUIPanel>(), nullptr);
    GameUIPanel* panel = hud();
    ASSERT_NE(panel, nullptr) << "the drag opened no HUD";
    EXPECT_TRUE(Common::Instance().isGame);
    EXPECT_EQ(levelRow(panel->Root_LevelTips->transform()), "1 2 3 4");
    EXPECT_EQ(lifeSlotsShown(*panel), 0);

    // With no life to spare, the ball falls into the clouds and the lose
    // panel takes the HUD's place.
    ASSERT_EQ(record().Hp_Sky, 0);
    putBall(sky()._deadCollider->position() + Vec3(0, 3, 0));
    ASSERT_TRUE(runUntil([&] { return open<GameLoseUIPanel>() != nullptr; }, 180)) << "no lose panel";
    frame();
    GameLoseUIPanel* lose = open<GameLoseUIPanel>();
    EXPECT_EQ(hud(), nullptr);
    EXPECT_FALSE(Common::Instance().isGame);
    EXPECT_EQ(lose->transform().parent()->gameObject().name(), "Canvas");
    EXPECT_EQ(lose->GamePass->text(), "1");

    // The game-over ad rule puts an interstitial over the panel; the player
    // closes it with its cross.
    GameObject* ad = engine_.scene().find("NativeIntersitial(Clone)");
    ASSERT_NE(ad, nullptr) << "no interstitial after the loss";
    tapOn(ad->transform().find("BtnClose"));
    EXPECT_EQ(engine_.scene().find("NativeIntersitial(Clone)"), nullptr);

    // The revive video: the debug agent grants it, the HUD comes back with
    // four lives, and the ball starts the level again.
    tapOn(lose->transform().find("Btn_VideoGet"));
    EXPECT_EQ(sdkLog_.count("[QzCommon]:展示激励视频广告"), 1);
    EXPECT_EQ(open<GameLoseUIPanel>(), nullptr);
    panel = hud();
    ASSERT_NE(panel, nullptr) << "no HUD after the revive";
    EXPECT_EQ(record().Hp_Sky, 4);
    EXPECT_EQ(lifeSlotsShown(*panel), 4);
    EXPECT_TRUE(Common::Instance().isGame);
    EXPECT_LT(engine::math::distance(ball().position(), sky()._ballStartPos), 1.0f);

    // The player rolls the ball down the track with upward strokes.
    const Vec3 start = ball().position();
    for (int stroke = 0; stroke < 3; ++stroke) drag(freeScreen(), {0, 10}, 40);
    EXPECT_GT(engine::math::distance(ball().position(), start), 5.0f) << "the strokes did not roll the ball";
    EXPECT_GT(panel->Slider_Rect->size().x, 0.0f) << "the progress bar did not move";
    ASSERT_TRUE(Common::Instance().isGame) << "the ball was lost on the way";
    ASSERT_EQ(record().Hp_Sky, 4);
    const int coinsTaken = coins_.count;
    EXPECT_GE(coinsTaken, 1) << "the opening straight of level 1 holds coins";
    EXPECT_EQ(record().Money, coinsTaken * 10);

    // Carried to the next level's gate, the ball wins; the win panel opens
    // once ball and camera have flown to the new start.
    const engine::Ref<GameObject> goalLevel = sky()._nextLevel;
    putBall(sky()._endObj->position() + Vec3(0, 1, 0));
    ASSERT_TRUE(runUntil([&] { return open<GameWinUIPanel>() != nullptr; }, 240)) << "no win panel";
    frame();
    GameWinUIPanel* win = open<GameWinUIPanel>();
    EXPECT_EQ(hud(), nullptr);
    EXPECT_FALSE(Common::Instance().isGame);
    EXPECT_EQ(sky()._curLevel, goalLevel);
    EXPECT_EQ(textOf(win->transform().find("Root_Level/LevelNum")), "1");
    EXPECT_EQ(win->CoinNum->text(), std::to_string(coinsTaken * 10));
    EXPECT_EQ(engine_.scene().find("NativeIntersitial(Clone)"), nullptr)
        << "a second interstitial within the minute";

    // Closing takes the plain 50: the coins fly to the counter, and the menu
    // of level 2 opens.
    tapOn(win->transform().find("Btn_Close"));
    EXPECT_EQ(record().Gamepass_Sky, 2);
    ASSERT_TRUE(runUntil([&] { return open<MainUIPanel>() && !open<GameWinUIPanel>(); }, 240))
        << "no main menu after the win";
    frame();
    const int money = coinsTaken * 10 + 50;
    EXPECT_EQ(record().Money, money);
    MainUIPanel* menu = open<MainUIPanel>();
    EXPECT_EQ(levelRow(menu->Root_LevelTips->transform()), "2 3 4 5");
    EXPECT_EQ(menu->CoinNum->text(), std::to_string(money));
    EXPECT_EQ(engine_.scene().find("CoinTweenUIPanel(Clone)"), nullptr);

    // The save file holds the whole record.
    engine::SettingsStore saved(settingsStorePath(dir_.path().string(), nullptr, nullptr));
    ASSERT_TRUE(saved.isOpen());
    EXPECT_EQ(saved.getInt("Gamepass_Sky", -1), 2);
    EXPECT_EQ(saved.getInt("Money", -1), money);
    EXPECT_EQ(saved.getInt("Hp_Sky", -1), 4);
    EXPECT_EQ(saved.getInt("GameKey_Sky", -1), record().GameKey_Sky);
    for (const auto& [key, value] : record().storeEntries()) EXPECT_EQ(saved.getInt(key, -1), value) << key;
}

// The economy's loop through its panels: a win with three keys opens the
// chest, the wheel pays a prize, and the coins buy a ball that the next run
// rolls.
TEST_F(PlayLoopTest, ChestWheelAndShopTurnSkyWinsIntoANewBall) {
    ASSERT_TRUE(runUntil([&] { return open<MainUIPanel>() != nullptr; }, 600)) << "no main menu after loading";
    countCoinPickups(); // the resting ball may still roll over a coin
    record().GameKey_Sky = 3; // found on earlier levels
    record().SaveGame_Data();
    seconds(0.5f);
    drag(freeScreen(), {0, 12}, 4);
    ASSERT_NE(hud(), nullptr);

    // The win with three keys: the chest instead of the win panel.
    putBall(sky()._endObj->position() + Vec3(0, 1, 0));
    ASSERT_TRUE(runUntil([&] { return open<OpenBoxUIPanel>() != nullptr; }, 240)) << "no chest after the win";
    frame();
    OpenBoxUIPanel* chest = open<OpenBoxUIPanel>();
    EXPECT_EQ(open<GameWinUIPanel>(), nullptr);
    const int before = record().Money - 10 * coins_.count;
    int found = 0;
    for (int i = 0; i < 3; ++i) {
        tapOn(chest->Root_Box->transform().child(i));
        found += chest->awardArr[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(record().GameKey_Sky, 0);
    ASSERT_TRUE(runUntil([&] { return chest->Close->activeSelf(); }, 240)) << "the chest's coins were never counted";
    EXPECT_EQ(record().Money - 10 * coins_.count, before + found);
    EXPECT_EQ(textOf(chest->Root_Coin->transform().child(0)), std::to_string(record().Money));
    tapOn(chest->Close.get() ? &chest->Close->transform() : nullptr);
    ASSERT_TRUE(runUntil([&] { return open<GameWinUIPanel>() != nullptr; }, 10)) << "no win panel after the chest";
    frame();
    tapOn(open<GameWinUIPanel>()->transform().find("Btn_Close"));
    ASSERT_TRUE(runUntil([&] { return open<MainUIPanel>() && !open<GameWinUIPanel>(); }, 240));
    frame();

    // One spin of the wheel, paid by a (granted) video.
    tapOn(&open<MainUIPanel>()->Btn_Lottery->transform());
    const int beforeSpin = record().Money - 10 * coins_.count;
    TurntableUIPanel* wheel = open<TurntableUIPanel>();
    ASSERT_NE(wheel, nullptr);
    frame();
    // The win's interstitial may have come up meanwhile; its cross closes it.
    if (GameObject* ad = engine_.scene().find("NativeIntersitial(Clone)")) tapOn(ad->transform().find("BtnClose"));
    tapOn(&wheel->Btn_start->transform());
    const int prize = wheel->TurntableNum[static_cast<std::size_t>(wheel->rewardIndex)];
    EXPECT_FALSE(wheel->Btn_start->activeSelf()) << "the spin did not start";
    ASSERT_TRUE(runUntil([&] { return record().Money - 10 * coins_.count == beforeSpin + prize; }, 60 * 8))
        << "the prize was not paid";
    tapOn(&wheel->Btn_close->transform());
    ASSERT_NE(open<MainUIPanel>(), nullptr);

    // Free coins until the second Sky ball is affordable, then the shop.
    tapOn(open<MainUIPanel>()->Btn_Root_Coin.get() ? &open<MainUIPanel>()->Btn_Root_Coin->transform() : nullptr);
    AddCoinUIPanel* freeCoins = open<AddCoinUIPanel>();
    ASSERT_NE(freeCoins, nullptr);
    frame();
    while (record().Money < GameTaye::SkinBallCoin_Sky[1]) {
        const int was = record().Money;
        tapOn(freeCoins->transform().find("Btn_videoGet"));
        ASSERT_TRUE(runUntil([&] { return record().Money == was + 500; }, 180));
    }
    tapOn(freeCoins->transform().find("Btn_close"));
    ASSERT_NE(open<MainUIPanel>(), nullptr);
    tapOn(&open<MainUIPanel>()->Btn_Skin->transform());
    ShopUIPanel* shop = open<ShopUIPanel>();
    ASSERT_NE(shop, nullptr);
    frame();
    tapOn(&shop->Btn_Right->transform());
    const int money = record().Money;
    tapOn(&shop->But_Buy_1->transform());
    EXPECT_EQ(record().Money, money - GameTaye::SkinBallCoin_Sky[1]);
    EXPECT_EQ(record().NowplayerSkin_Sky, 1);
    tapOn(&shop->Btn_Black->transform());
    ASSERT_NE(open<MainUIPanel>(), nullptr);
    frame();

    // The next run rolls the bought ball, and the HUD shows it.
    EXPECT_EQ(sky()._followBall->name(), "Sky_1(Clone)");
    drag(freeScreen(), {0, 12}, 4);
    ASSERT_NE(hud(), nullptr);
    EXPECT_EQ(sky()._followBall->name(), "Sky_1(Clone)");
    engine::SettingsStore saved(settingsStorePath(dir_.path().string(), nullptr, nullptr));
    EXPECT_EQ(saved.getInt("NowplayerSkin_Sky", -1), 1);
    EXPECT_EQ(saved.getInt("PlayerSkin_Sky1", -1), 1);
    EXPECT_EQ(saved.getInt("Money", -1), record().Money);
}

} // namespace
