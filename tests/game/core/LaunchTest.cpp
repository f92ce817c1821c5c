/*
 * Steps the engine frame by frame to check start-up and the switching of game modes. LaunchTest
 * lays out the first scene by hand, then adds the launcher, which attaches the loading panel; as
 * the bar fills the panel fetches the loader, and once the bar is full and the loader done it
 * gives way to the menu and the Sky root. GameModeTest skips that path and calls GameMode
 * directly. Both read the outcome from static GameTaye fields, which outlive a test, so starting
 * values are set where a check depends on them.
 */
#include "core/AttachByName.h"
#include "core/AudionSoundMgr.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/LoadMgr.h"
#include "core/LoadingUIPanel.h"
#include "core/TotalGameLanch.h"

#include "CoreFixtures.h"
#include "support/TempDir.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::GameObject;

// The scene owns the objects behind the raw pointers. The hand-over destroys loadingPanel, so a
// test that asks about it afterwards takes an engine::Ref first.
class LaunchTest : public testing::Test {
protected:
    LaunchTest() {
        useCoreFixtures();
        engine.app().dataDir = dir.path().string();
        // handedOver() tells the hand-over by the mode turning to Sky, so a launch has to start
        // from another mode or the waiting loops would end at once.
        GameTaye::GamePattern = GameMode::Water; // the mode of an earlier run
        PlatUtils::select(false, true); // the SDK answers its log-in at once
        buildFirstScene();
    }
    // The selection is static and would otherwise carry over into later tests of the same process.
    ~LaunchTest() override { PlatUtils::select(false, false); }

    // The named objects of the first scene, without the launcher.
    void buildFirstScene() {
        auto& scene = engine.scene();
        canvas = scene.createGameObject("Canvas");
        uiPanel = scene.createGameObject("UIPanel", &canvas->transform());
        loadingPanel = scene.createGameObject("LoadingUIPanel", &canvas->transform());
        GameObject* bar = scene.createGameObject("Loading", &loadingPanel->transform());
        barRect = bar->addComponent<engine::RectTransform>();
        // The height of 24 is what the panel takes as Loadheight. The width of 300 differs from
        // the 0 a launch sets, so the reset can be seen.
        barRect->setSizeDelta({300, 24});
        // The fixed size gives the widget placement test known edges: 200 to either side of the
        // centre, 600 above and below.
        for (const char* name : {"Game_1", "Game_2"})
            scene.createGameObject(name, &canvas->transform())
                ->addComponent<engine::RectTransform>()
                ->setSizeDelta({400, 1200});
    }

    // The scene has to be complete by now, and the position set, because the launcher does its
    // set-up while it is being added: tests find the panel right after this call, with no frame
    // run.
    TotalGameLanch* launch(engine::Vec3 at = engine::Vec3(0.0f)) {
        GameObject* holder = engine.scene().createGameObject("Launcher");
        holder->transform().setPosition(at);
        return holder->addComponent<TotalGameLanch>();
    }

    // Null until launch() has attached the panel; not to be called after the hand-over, when
    // loadingPanel is gone.
    LoadingUIPanel* panel() const { return loadingPanel->getComponent<LoadingUIPanel>(); }
    bool handedOver() const { return GameTaye::GamePattern == GameMode::Sky; }
    // Searches the scene without creating anything, whereas LoadMgr::Instance() would make the
    // loader and spoil the checks that it is not there yet.
    LoadMgr* loadMgr() { return engine.scene().findObjectOfType<LoadMgr>(); }

    // Declared before the engine, so the folder is removed only after the engine has been
    // destroyed.
    TempDir dir;
    engine::Engine engine;
    GameObject* canvas = nullptr;
    GameObject* uiPanel = nullptr;
    GameObject* loadingPanel = nullptr;
    engine::RectTransform* barRect = nullptr;
};

TEST_F(LaunchTest, LauncherBringsUpTheLoadingPanelAndItsAudioManager) {
    // Placed away from the origin, so that a child manager that merely followed its parent would
    // show up at (5, 0, 2) instead of zero.
    TotalGameLanch* launcher = launch({5, 0, 2});

    LoadingUIPanel* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Loading.get(), barRect);
    EXPECT_EQ(p->LoadWidth, 0.0f);
    EXPECT_EQ(p->LoadWidthMax, 956.0f);
    EXPECT_EQ(p->Loadheight, 24.0f);
    EXPECT_EQ(barRect->size(), engine::Vec2(0, 24));
    EXPECT_TRUE(p->ISgame);
    EXPECT_FALSE(p->IsoverLoading);

    engine::Transform* managerObject = launcher->transform().find("AudionSoundMgr");
    ASSERT_NE(managerObject, nullptr);
    EXPECT_EQ(&AudionSoundMgr::Instance(), managerObject->gameObject().getComponent<AudionSoundMgr>());
    EXPECT_EQ(managerObject->position(), engine::Vec3(0.0f)); // world placement kept
    EXPECT_NE(AudionSoundMgr::Instance().music, nullptr);
    EXPECT_EQ(loadMgr(), nullptr); // not before the bar is past 150
}

TEST_F(LaunchTest, BarFillsAtFiveHundredPerSecondAndHandsOverOnceFullAndLoaded) {
    launch();
    LoadingUIPanel* p = panel();
    // An eighth of a second is exact in binary, as are its multiples of 62.5, so the widths can be
    // compared without a tolerance.
    const float dt = 0.125f; // 62.5 units a frame
    for (int frame = 1; frame <= 3; ++frame) {
        engine.runFrame(dt);
        EXPECT_EQ(p->LoadWidth, 62.5f * frame);
        EXPECT_EQ(barRect->size(), engine::Vec2(62.5f * frame, 24));
    }
    EXPECT_TRUE(p->ISgame); // 125 at the start of frame 3 is not past 150
    EXPECT_EQ(loadMgr(), nullptr);

    engine.runFrame(dt); // starts at 187.5
    EXPECT_FALSE(p->ISgame);
    ASSERT_NE(loadMgr(), nullptr);

    // Frame 15 ends at 937.5, still under 956, so frame 16 adds a whole step and overshoots to
    // 1000. The cap to 956 and the hand-over wait for the frame after.
    for (int frame = 5; frame <= 16; ++frame) engine.runFrame(dt);
    EXPECT_EQ(p->LoadWidth, 1000.0f); // the step that reached full
    EXPECT_FALSE(p->IsoverLoading);
    EXPECT_FALSE(handedOver());

    engine::Ref<GameObject> panelRef(loadingPanel);
    engine.runFrame(dt);
    EXPECT_TRUE(handedOver());
    EXPECT_FALSE(panelRef);
}

TEST_F(LaunchTest, LongFirstFrameWaitsAFrameBeforeAskingAndNeverHandsOverInTheLoadersFirstFrame) {
    // Lets the two-second frame below count in full: 2 x 500 gives the 1000 expected.
    engine.time().maximumDeltaTime = 5;
    launch();
    LoadingUIPanel* p = panel();

    // The 150 mark is tested against the width at the start of the frame, here 0, so no loader is
    // asked for although the frame ends at 1000.
    engine.runFrame(2.0f);
    EXPECT_EQ(p->LoadWidth, 1000.0f);
    EXPECT_TRUE(p->ISgame);
    EXPECT_EQ(loadMgr(), nullptr);

    // Now the frame starts at 1000: the loader is fetched and the bar capped in one frame, but a
    // loader just created is not done yet, which holds the hand-over back.
    engine.runFrame(0.02f);
    EXPECT_FALSE(p->ISgame);
    EXPECT_EQ(p->LoadWidth, 956.0f);
    EXPECT_EQ(barRect->size(), engine::Vec2(956, 24));
    EXPECT_TRUE(p->IsoverLoading);
    ASSERT_NE(loadMgr(), nullptr);
    EXPECT_FALSE(handedOver());

    // The catalogs report done from the frame after their creation on, so
    // the hand-over follows on the third frame.
    engine.runFrame(0.02f);
    EXPECT_TRUE(loadMgr()->IsLoadOver);
    EXPECT_TRUE(handedOver());
}

TEST_F(LaunchTest, HandOverOpensTheMainMenuAndTheSkyGameRootWhateverModeWasPlayedBefore) {
    launch();
    engine::Ref<GameObject> panelRef(loadingPanel);
    // Each frame adds 25, so 39 frames take the bar past 956. The limit of 200 makes a hand-over
    // that never comes fail the assertion instead of looping forever.
    for (int frame = 0; frame < 200 && !handedOver(); ++frame) engine.runFrame(0.05f);
    ASSERT_TRUE(handedOver());

    engine::Transform* menu = uiPanel->transform().find("MainUIPanel(Clone)");
    ASSERT_NE(menu, nullptr);
    GameObject* root = GameTaye::GameRoot.get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "SkyGameScene(Clone)");
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_FALSE(panelRef); // gone with the end of the hand-over frame
    // One more frame would reveal a repeated hand-over, as a second menu or a different root.
    engine.runFrame(0.05f);
    EXPECT_EQ(GameTaye::GameRoot.get(), root);
    EXPECT_EQ(uiPanel->transform().childCount(), 1); // handed over once only
}

// The Sky levels the hand-over shows (levels 1 and 2 on a first start) are
// read and made while the bar fills: the file of one may be gone by then.
TEST_F(LaunchTest, TheSkyLevelsOfTheHandOverAreMadeWhileTheBarFills) {
    TempDir more;
    const auto level2 = more.path() / "my_levels/my_sky_levels/skyLevel_2.json";
    std::filesystem::create_directories(level2.parent_path());
    std::ofstream(level2) << R"({"name": "Level2"})";
    // Level 2 comes from the temporary folder, while the fixtures stay available for the catalogs
    // and panels.
    engine::Resources::setRoots({more.path(), kCoreFixtures});
    launch();
    for (int frame = 0; frame < 200 && !handedOver(); ++frame) {
        // The width is that of the previous frame, so the file goes at 925, shortly before the bar
        // passes 956. Later passes find nothing to remove, which is not an error.
        if (barRect->size().x > 900) std::filesystem::remove(level2);
        engine.runFrame(0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the parsing thread's turn
    }
    ASSERT_TRUE(handedOver());
    ASSERT_FALSE(std::filesystem::exists(level2));
    // Index 1 is level 2. With its file gone, only a template already held by the loader can be
    // returned.
    auto prepared = loadMgr()->Sky_Res_Load(1);
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->name(), "Level2");
}

TEST_F(LaunchTest, MissingCatalogsStillEndTheLoadingWithoutMenuOrRoot) {
    TempDir empty;
    engine::Resources::setRoots({empty.path()});
    launch();
    // The loader reports done even when no catalog was found, so the mode still changes, with
    // nothing to build.
    for (int frame = 0; frame < 200 && !handedOver(); ++frame) engine.runFrame(0.05f);
    ASSERT_TRUE(handedOver());
    EXPECT_EQ(GameTaye::GameRoot.get(), nullptr);
    EXPECT_EQ(uiPanel->transform().childCount(), 0);
}

TEST_F(LaunchTest, WidgetsArePlacedOnceTheSdkIsReady) {
    std::vector<std::string> lines;
    auto previous =
        engine::Log::setSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    QzUtils* facade = engine.scene().createGameObject("QzCommon")->addComponent<QzUtils>();
    facade->moreGamesWidgetPrefab = engine::Resources::load<engine::Template>("Widgets/MoreGames");
    facade->privacyWidgetPrefab = engine::Resources::load<engine::Template>("Widgets/Privacy");
    ASSERT_TRUE(QzUtils::commonIsInit);

    launch();
    for (int frame = 0; frame < 200 && !handedOver(); ++frame) engine.runFrame(0.05f);
    engine::Log::setSink(previous);
    ASSERT_TRUE(handedOver());

    EXPECT_NE(std::find(lines.begin(), lines.end(), "组件初始化成功：开始展示广告！"), lines.end());
    GameObject* moreGames = engine.scene().find("Canvas/Game_1/MoreGamesWidget(Clone)");
    ASSERT_NE(moreGames, nullptr);
    EXPECT_EQ(moreGames->transform().localScale(), engine::Vec3(0.8f));
    // From the centre of the 400 x 1200 parent: x is -200 + 100 = -100, y is 600 - 500 = 100.
    EXPECT_EQ(moreGames->transform().localPosition(),
              engine::Vec3(-100, 100, 0)); // left 100, top 500 in 400 x 1200
    GameObject* privacy = engine.scene().find("Canvas/Game_2/PrivacyWidget(Clone)");
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->transform().localScale(), engine::Vec3(1.0f));
    // Measured from the opposite edges: x is 200 - 0 = 200, y is -600 + 500 = -100.
    EXPECT_EQ(privacy->transform().localPosition(), engine::Vec3(200, -100, 0)); // right 0, bottom 500
}

// Stands in for a level controller in the rebuild tests.
class CoreAttachProbe : public engine::Component {};

class GameModeTest : public testing::Test {
protected:
    GameModeTest() { useCoreFixtures(); }
    engine::Engine engine;
};

TEST_F(GameModeTest, EachModeNameSelectsItsRootTemplateAndController) {
    struct Case {
        const char* pattern;
        const char* rootName;
        const char* controller;
    };
    for (const Case& c : {Case{"Game_Sky", "SkyGameScene(Clone)", "GameRootCtrl"},
                          Case{"Game_Water", "WaterGameScene(Clone)", "GameRootCtrl_Water"},
                          Case{"Game_Pixel", "PixelGameScene(Clone)", "GameRootCtrl_PixelBall"}}) {
        const GameMode::Entry* mode = GameMode::Find(c.pattern);
        ASSERT_NE(mode, nullptr) << c.pattern;
        EXPECT_STREQ(mode->levelController, c.controller);
        GameObject* root = GameMode::RebuildGameRoot(c.pattern);
        ASSERT_NE(root, nullptr) << c.pattern;
        EXPECT_EQ(root->name(), c.rootName);
    }
    // Names are matched with their case, and an unknown one gives null.
    EXPECT_EQ(GameMode::Find("Game_sky"), nullptr);
}

TEST_F(GameModeTest, RebuildReplacesTheRootAndOnlySwitchingChangesTheMode) {
    GameTaye::GamePattern = GameMode::Sky;
    GameMode::SwitchMode(GameMode::Water);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> waterRoot(GameTaye::GameRoot.get());
    ASSERT_TRUE(waterRoot);
    EXPECT_EQ(GameTaye::GamePattern, "Game_Water");

    // Rebuilding replaces the root but leaves GamePattern alone, so the two may name different
    // modes afterwards.
    GameObject* pixelRoot = GameMode::RebuildGameRoot(GameMode::Pixel); // as a shop does
    EXPECT_EQ(GameTaye::GameRoot.get(), pixelRoot);
    EXPECT_EQ(GameTaye::GamePattern, "Game_Water");
    // The old root is only marked here; it stays reachable until the next frame has run.
    EXPECT_TRUE(waterRoot->isDestroying());
    engine.runFrame(0.02f);
    EXPECT_FALSE(waterRoot);

    // An unknown mode is refused before anything changes: both the mode and the current root stay.
    GameMode::SwitchMode("Game_Moon");
    EXPECT_EQ(GameTaye::GamePattern, "Game_Water");
    EXPECT_EQ(GameTaye::GameRoot.get(), pixelRoot);
}

// Notes the frame its field was set in: while a copy is built ahead, or as
// it is made.
class FieldStamp : public engine::Component {
public:
    long long setInFrame = -1;
    // The value is ignored. The setter runs when a template's fields are applied, so the frame
    // noted is the one the copy was built in.
    void setStamp(int) { setInFrame = engine::time().frameCount; }
};

// A mode's root is loaded with its catalog. Prepared for a switch, it is
// built outside the scene over the next frames, and the switch takes that
// copy in; a later rebuild (a shop's) makes a fresh one.
TEST_F(GameModeTest, TheRootPreparedForASwitchIsTheCopyTheSwitchTakesIn) {
    engine::ComponentRegistry::instance().add<FieldStamp>("FieldStamp").field("stamp", &FieldStamp::setStamp);
    TempDir roots;
    std::filesystem::create_directories(roots.path() / "Templates");
    std::ofstream(roots.path() / "Templates/StampedRoot.json")
        << R"({"name": "StampedRoot", "components": [{"type": "FieldStamp", "fields": {"stamp": 1}}]})";
    // Added to the existing roots, since the catalogs must still be found in the fixtures.
    std::vector<std::filesystem::path> withStamped = engine::Resources::roots();
    withStamped.push_back(roots.path());
    engine::Resources::setRoots(withStamped);
    LoadMgr& loads = LoadMgr::Instance();
    engine.runFrame(0.02f); // the catalogs are loaded
    ASSERT_NE(loads.game_Template, nullptr);
    // The path of a mode's root is looked up in the loaded catalog, so changing the entry in
    // memory redirects the switch to the stamped template.
    loads.game_Template->WaterGameScene = engine::Resources::load<engine::Template>("Templates/StampedRoot");
    ASSERT_EQ(GameMode::RootPath(GameMode::Water), "Templates/StampedRoot");

    GameMode::PrepareSwitch({GameMode::Water});
    for (int frame = 0; frame < 4; ++frame) engine.runFrame(0.02f);
    // The count does not move until the next runFrame, so a copy built inside SwitchMode would
    // carry exactly this number; an earlier stamp proves it was built ahead.
    const long long switchFrame = engine::time().frameCount;
    GameMode::SwitchMode(GameMode::Water);
    auto* prepared = GameTaye::GameRoot ? GameTaye::GameRoot->getComponent<FieldStamp>() : nullptr;
    ASSERT_NE(prepared, nullptr);
    EXPECT_LT(prepared->setInFrame, switchFrame);

    auto* fresh = GameMode::RebuildGameRoot(GameMode::Water)->getComponent<FieldStamp>();
    ASSERT_NE(fresh, nullptr);
    // The prepared copy was used up by the switch, so this one is built on the spot.
    EXPECT_EQ(fresh->setInFrame, switchFrame);
}

TEST_F(GameModeTest, ComponentsAreAttachedByTheirRegisteredNames) {
    engine::ComponentRegistry::instance().add<CoreAttachProbe>("CoreAttachProbe");
    GameObject* object = engine.scene().createGameObject("Root");

    engine::Component* attached = attachByName(*object, "CoreAttachProbe");
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached, object->getComponent<CoreAttachProbe>());
    EXPECT_EQ(attachByName(*object, "NoSuchComponent"), nullptr);
    // The failed attach added nothing: the probe is still the sole entry.
    EXPECT_EQ(object->components().size(), 1u);
}

} // namespace
