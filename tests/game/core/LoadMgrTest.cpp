#include "core/LoadMgr.h"
#include "core/LoadABMgr.h"

#include "CoreFixtures.h"
#include "support/TempDir.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Resources;
using engine::Template;

// Waits for the worker that parses a level LoadMgr reads ahead (asking
// for its read ahead gives the one held; one started here is let go of).
void waitUntilParsed(const std::string& path) {
    auto ahead = Resources::prefetchTemplate(path);
    for (int waits = 0; ahead && waits < 500 && !Resources::templateReady(*ahead); ++waits)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class LoadMgrTest : public testing::Test {
protected:
    void SetUp() override { useCoreFixtures(); }
    engine::Engine engine;
};

// Fetches LoadMgr in the update of one chosen frame, as the loading panel does.
class LateFetcher : public engine::Component {
public:
    long long fetchInFrame = 0;
    // What the rest of the creation frame saw, read as late as a component can.
    bool doneInCreationFrame = true;
    void update() override {
        if (engine::time().frameCount == fetchInFrame) LoadMgr::Instance();
    }
    void lateUpdate() override {
        if (engine::time().frameCount == fetchInFrame) doneInCreationFrame = LoadMgr::Instance().IsLoadOver;
    }
};

TEST_F(LoadMgrTest, IsLoadOverTurnsTrueTheFrameAfterCreation) {
    auto* fetcher = engine.scene().createGameObject("Fetcher")->addComponent<LateFetcher>();
    fetcher->fetchInFrame = 3;
    for (int frame = 1; frame <= 2; ++frame) engine.runFrame(0.02f);
    EXPECT_EQ(engine.scene().findObjectOfType<LoadMgr>(), nullptr);

    engine.runFrame(0.02f);
    LoadMgr* mgr = engine.scene().findObjectOfType<LoadMgr>();
    ASSERT_NE(mgr, nullptr);
    EXPECT_FALSE(fetcher->doneInCreationFrame);
    EXPECT_NE(mgr->game_Template, nullptr); // loaded in the frame of creation
    // Done from the next frame on: its first update already sees it.
    EXPECT_TRUE(mgr->IsLoadOver);

    engine.runFrame(0.02f);
    EXPECT_TRUE(mgr->IsLoadOver);
    engine.runFrame(0.02f);
    EXPECT_TRUE(mgr->IsLoadOver);
}

TEST_F(LoadMgrTest, FirstFetchLoadsTheSevenCatalogsThroughTheLoader) {
    LoadMgr& mgr = LoadMgr::Instance();
    EXPECT_EQ(mgr.gameObject().name(), "LoadMgr");
    EXPECT_NE(engine.scene().findObjectOfType<LoadABMgr>(), nullptr);

    ASSERT_NE(mgr.game_AudioCilp, nullptr);
    ASSERT_NE(mgr.game_AudioCilp->uiClick, nullptr);
    EXPECT_EQ(mgr.game_AudioCilp->uiClick, Resources::load<engine::AudioClip>("Sounds/click"));
    EXPECT_EQ(mgr.game_AudioCilp->gameWin, nullptr);

    ASSERT_NE(mgr.game_Ball, nullptr);
    ASSERT_EQ(mgr.game_Ball->Game_SkyBall.size(), 2u);
    EXPECT_EQ(mgr.game_Ball->Game_SkyBall[1], Resources::load<Template>("Balls/SkyBall_1"));
    EXPECT_EQ(mgr.game_Ball->Big_water, Resources::load<Template>("Balls/BigWater"));
    EXPECT_TRUE(mgr.game_Ball->Game_PixelBall.empty());

    ASSERT_NE(mgr.game_Image, nullptr);
    ASSERT_EQ(mgr.game_Image->Game_ImageBalllist_Sky.size(), 2u);
    EXPECT_EQ(mgr.game_Image->Game_ImageBalllist_Sky[0], mgr.game_Image->GetCion);

    ASSERT_NE(mgr.game_Template, nullptr);
    EXPECT_EQ(mgr.game_Template->WaterGameScene, Resources::load<Template>("Roots/WaterGameScene"));
    ASSERT_NE(mgr.game_SkyBox, nullptr);
    ASSERT_EQ(mgr.game_SkyBox->Game_SkyBoxlist_Sky.size(), 2u);
    ASSERT_NE(mgr.game_SkyBox->Game_SkyBoxlist_Sky[1], nullptr);
    EXPECT_EQ(mgr.game_SkyBox->Game_SkyBoxlist_Sky[1]->name, "DuskSky");
    EXPECT_EQ(mgr.game_SkyBox->Game_SkyBoxlist_Water[0], mgr.game_SkyBox->Game_SkyBoxlist_Sky[1]);
    EXPECT_TRUE(mgr.game_SkyBox->Game_SkyBoxlist_Pixel.empty());
    ASSERT_NE(mgr.game_UIPanel, nullptr);
    EXPECT_EQ(mgr.game_UIPanel->TipsUIPanel, Resources::load<Template>("Panels/TipsUIPanel"));
    ASSERT_NE(mgr.game_Effect, nullptr);
    EXPECT_EQ(mgr.game_Effect->GameWin, Resources::load<Template>("Effects/GameWin"));
}

TEST_F(LoadMgrTest, MissingCatalogsStayEmptyAndLoadingStillEnds) {
    TempDir empty;
    Resources::setRoots({empty.path()});
    LoadMgr& mgr = LoadMgr::Instance();
    engine.runFrame(0.02f);

    EXPECT_TRUE(mgr.IsLoadOver);
    EXPECT_EQ(mgr.game_AudioCilp, nullptr);
    EXPECT_EQ(mgr.game_Ball, nullptr);
    EXPECT_EQ(mgr.game_Image, nullptr);
    EXPECT_EQ(mgr.game_Template, nullptr);
    EXPECT_EQ(mgr.game_SkyBox, nullptr);
    EXPECT_EQ(mgr.game_UIPanel, nullptr);
    EXPECT_EQ(mgr.game_Effect, nullptr);
}

TEST_F(LoadMgrTest, LoaderIsReadyAtCreationAndLoadsOnlyWhatItIsAskedAs) {
    LoadABMgr& loader = LoadABMgr::Instance();
    EXPECT_TRUE(loader.IsLoadOver);
    EXPECT_EQ(loader.Load<Game_Template>("Game_Template"),
              Resources::load<Game_Template>("Obj/Game_Template"));
    EXPECT_NE(loader.Load<Game_Template>("Game_Template"), nullptr);
    EXPECT_EQ(loader.Load<Game_Ball>("Game_Template"), nullptr);
    EXPECT_EQ(loader.Load<Game_Ball>("Game_Nothing"), nullptr);
}

using LevelLoad = std::function<std::shared_ptr<const Template>(const LoadMgr&, int)>;
struct LevelCase {
    const char* mode;
    LevelLoad load;
    int index;
    const char* expectedPath; // null: no level
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.mode << " index " << c.index; }

class LevelLoadTest : public LoadMgrTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelLoadTest, LoadsLevelNumberIndexPlusOne) {
    const LevelCase& c = GetParam();
    auto level = c.load(LoadMgr::Instance(), c.index);
    if (!c.expectedPath) {
        EXPECT_EQ(level, nullptr);
        return;
    }
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->path(), c.expectedPath);
}

const LevelLoad sky = &LoadMgr::Sky_Res_Load;
const LevelLoad water = &LoadMgr::Water_Res_Load;
const LevelLoad pixel = &LoadMgr::Pixel_Res_Load;

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelLoadTest,
    testing::Values(LevelCase{"Sky", sky, 0, "my_levels/my_sky_levels/skyLevel_1"},
                    LevelCase{"Sky", sky, 49, "my_levels/my_sky_levels/skyLevel_50"},
                    LevelCase{"Sky", sky, 50, nullptr}, LevelCase{"Sky", sky, -1, nullptr},
                    LevelCase{"Sky", sky, INT_MAX, nullptr},
                    LevelCase{"Water", water, 0, "my_levels/my_water_levels/waterLevel_1"},
                    LevelCase{"Water", water, 22, "my_levels/my_water_levels/waterLevel_23"},
                    LevelCase{"Water", water, 23, nullptr},
                    LevelCase{"Pixel", pixel, 0, "my_levels/my_pixel_levels/pixelLevel_1"},
                    LevelCase{"Pixel", pixel, 52, "my_levels/my_pixel_levels/pixelLevel_53"},
                    LevelCase{"Pixel", pixel, 53, nullptr}));

struct PreparedCase {
    const char* mode;
    LevelLoad load;
    const char* pathPrefix;
};

void PrintTo(const PreparedCase& c, std::ostream* os) { *os << c.mode; }

class NextLevelTest : public LoadMgrTest, public testing::WithParamInterface<PreparedCase> {
protected:
    // Levels 1 and 2 of the mode, in a folder of their own.
    void SetUp() override {
        LoadMgrTest::SetUp();
        Resources::setRoots({levels.path()});
        for (int n : {1, 2}) {
            std::filesystem::create_directories(file(n).parent_path());
            std::ofstream(file(n)) << R"({"name": "Level)" << n << R"("})";
        }
    }
    std::filesystem::path file(int number) const {
        return levels.path() / (GetParam().pathPrefix + std::to_string(number) + ".json");
    }
    TempDir levels;
};

// The file of level 2 is gone by the time it is asked for: only a level
// read ahead can still be there. Its file is read in the frame after the
// asking and parsed on a worker thread; the frame after that makes it.
TEST_P(NextLevelTest, IsReadInTheFrameAfterALevelIsAskedFor) {
    const PreparedCase& c = GetParam();
    LoadMgr& mgr = LoadMgr::Instance();
    ASSERT_NE(c.load(mgr, 0), nullptr);
    engine.runFrame(0.02f);
    waitUntilParsed(c.pathPrefix + std::string("2"));
    engine.runFrame(0.02f);
    std::filesystem::remove(file(2));
    auto next = c.load(mgr, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "Level2");
}

TEST_P(NextLevelTest, IsNotReadInTheFrameOfTheAsking) {
    const PreparedCase& c = GetParam();
    LoadMgr& mgr = LoadMgr::Instance();
    ASSERT_NE(c.load(mgr, 0), nullptr);
    std::filesystem::remove(file(2));
    engine.runFrame(0.02f);
    EXPECT_EQ(c.load(mgr, 1), nullptr);
}

// A win is found in a physics step, before the update pass of its frame:
// that frame must not read the next level as well.
TEST_P(NextLevelTest, AskedForInAPhysicsStepIsReadInTheFollowingFrame) {
    struct Asker : engine::Component {
        LevelLoad load;
        bool asked = false;
        void fixedUpdate() override {
            if (!asked) asked = load(LoadMgr::Instance(), 0) != nullptr;
        }
    };
    LoadMgr::Instance();
    auto* asker = engine.scene().createGameObject("Asker")->addComponent<Asker>();
    asker->load = GetParam().load;
    engine.runFrame(0.02f);
    ASSERT_TRUE(asker->asked);
    std::filesystem::remove(file(2));
    engine.runFrame(0.02f);
    EXPECT_EQ(GetParam().load(LoadMgr::Instance(), 1), nullptr);
}

// The level read ahead is built outside the scene over the next frames, and
// the first instance of it asked for is that copy; any other template, or a
// second instance, is made fresh.
TEST_P(NextLevelTest, ItsPreparedCopyIsTakenOnceAndOtherLevelsAreMadeFresh) {
    const PreparedCase& c = GetParam();
    std::ofstream(file(2)) << R"({"name": "Level2", "children": [{"name": "Gate", "position": [0, 0, 5]}]})";
    LoadMgr& mgr = LoadMgr::Instance();
    engine::GameObject* holder = engine.scene().createGameObject("Holder");
    auto first = c.load(mgr, 0);
    for (int frame = 0; frame < 4; ++frame) engine.runFrame(0.02f);
    EXPECT_EQ(engine.scene().find("Level2(Clone)"), nullptr);
    EXPECT_EQ(engine.scene().find("Gate"), nullptr);

    engine::GameObject* other = mgr.instantiateLevel(first, &holder->transform());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->name(), "Level1(Clone)");
    auto next = c.load(mgr, 1);
    ASSERT_NE(next, nullptr);
    for (bool keepWorld : {false, true}) {
        engine::GameObject* level = mgr.instantiateLevel(next, &holder->transform(), keepWorld);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->name(), "Level2(Clone)");
        EXPECT_EQ(&level->transform().parent()->gameObject(), holder);
        engine::Transform* gate = level->transform().find("Gate");
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->localPosition(), engine::Vec3(0, 0, 5));
    }
    EXPECT_EQ(holder->transform().childCount(), 3); // level 1 and two of level 2
    EXPECT_EQ(mgr.instantiateLevel(nullptr, &holder->transform()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, NextLevelTest,
                         testing::Values(PreparedCase{"Sky", sky, "my_levels/my_sky_levels/skyLevel_"},
                                         PreparedCase{"Water", water, "my_levels/my_water_levels/waterLevel_"},
                                         PreparedCase{"Pixel", pixel, "my_levels/my_pixel_levels/pixelLevel_"}),
                         [](const testing::TestParamInfo<PreparedCase>& info) { return std::string(info.param.mode); });

// The levels the Sky mode starts with, asked for ahead: their files are
// read and parsed together, then each template made, and both are held
// (their files may go) until other levels are to be prepared. Their copies are
// the instances the mode then asks for.
TEST_F(LoadMgrTest, SkyLevelsPreparedAheadAreHeldUntilOthersAreAskedFor) {
    TempDir levels;
    Resources::setRoots({levels.path()});
    const std::string prefix = "my_levels/my_sky_levels/skyLevel_";
    auto file = [&](int number) { return levels.path() / (prefix + std::to_string(number) + ".json"); };
    std::filesystem::create_directories(file(1).parent_path());
    for (int n : {1, 2})
        std::ofstream(file(n)) << R"({"name": "Level)" << n << R"(", "children": [{"name": "Gate"}]})";
    LoadMgr& mgr = LoadMgr::Instance();
    mgr.Sky_Prepare({0, 1});
    engine.runFrame(0.02f); // both read
    waitUntilParsed(prefix + "1");
    waitUntilParsed(prefix + "2");
    engine.runFrame(0.02f); // level 1 made
    engine.runFrame(0.02f); // level 2 made
    for (int n : {1, 2}) std::filesystem::remove(file(n));

    engine::GameObject* holder = engine.scene().createGameObject("Holder");
    for (int index : {0, 1}) {
        auto level = mgr.Sky_Res_Load(index);
        ASSERT_NE(level, nullptr) << "level " << index + 1;
        engine::GameObject* made = mgr.instantiateLevel(level, &holder->transform());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name(), "Level" + std::to_string(index + 1) + "(Clone)");
        EXPECT_NE(made->transform().find("Gate"), nullptr);
    }
    engine.runFrame(0.02f); // level 3 is to be prepared now
    EXPECT_EQ(mgr.Sky_Res_Load(0), nullptr);
    EXPECT_EQ(mgr.Sky_Res_Load(1), nullptr);
}

// Sky levels 1 to 3, named "Level<n>", in a folder of their own.
class SkyLevelsTest : public LoadMgrTest {
protected:
    void SetUp() override {
        LoadMgrTest::SetUp();
        Resources::setRoots({levels.path()});
        std::filesystem::create_directories(file(1).parent_path());
        for (int n : {1, 2, 3}) write(n, R"({"name": "Level)" + std::to_string(n) + R"("})");
    }
    static std::string path(int number) { return "my_levels/my_sky_levels/skyLevel_" + std::to_string(number); }
    std::filesystem::path file(int number) const { return levels.path() / (path(number) + ".json"); }
    void write(int number, const std::string& text) const { std::ofstream(file(number)) << text; }
    TempDir levels;
};

// All the levels asked for are read from the frame after the asking: what
// the workers parsed then is what is made, whatever their files hold later.
TEST_F(SkyLevelsTest, LevelsAskedForTogetherAreAllReadAhead) {
    LoadMgr& mgr = LoadMgr::Instance();
    mgr.Sky_Prepare({0, 1, 2});
    engine.runFrame(0.02f);
    for (int n : {1, 2, 3}) waitUntilParsed(path(n));
    for (int n : {1, 2, 3}) write(n, R"({"name": "Changed"})");
    for (int frame = 0; frame < 4; ++frame) engine.runFrame(0.02f);
    for (int index : {0, 1, 2}) {
        auto level = mgr.Sky_Res_Load(index);
        ASSERT_NE(level, nullptr) << "level " << index + 1;
        EXPECT_EQ(level->name(), "Level" + std::to_string(index + 1));
    }
}

// A level asked for ahead and loaded before it is made (a win in a physics
// step, the hand-over), then let go of, is still the one read ahead when
// LoadMgr makes it in that frame's update: its file, changed by then, is
// not read again.
TEST_F(SkyLevelsTest, ALevelLoadedBeforeItIsMadeIsNotReadAgain) {
    struct Taker : engine::Component {
        std::string name;
        void fixedUpdate() override {
            if (name.empty()) name = LoadMgr::Instance().Sky_Res_Load(0)->name();
        }
    };
    LoadMgr& mgr = LoadMgr::Instance();
    mgr.Sky_Prepare({0, 1});
    engine.runFrame(0.02f);
    for (int n : {1, 2}) waitUntilParsed(path(n));
    write(1, R"({"name": "Changed"})");
    auto* taker = engine.scene().createGameObject("Taker")->addComponent<Taker>();
    engine.runFrame(0.02f);
    EXPECT_EQ(taker->name, "Level1");
    auto level = mgr.Sky_Res_Load(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level1");
}

// Levels prepared for a switch are held besides the ones a mode asks for,
// through later asks, until the switch levels are let go of: their files may
// go meanwhile, and their copies are the instances asked for.
TEST_F(LoadMgrTest, SwitchLevelsAreHeldThroughOtherAsksUntilLetGo) {
    TempDir levels;
    Resources::setRoots({levels.path()});
    const std::string water = LoadMgr::Level_Path("Game_Water", 0), pixel = LoadMgr::Level_Path("Game_Pixel", 0);
    ASSERT_EQ(water, "my_levels/my_water_levels/waterLevel_1");
    ASSERT_EQ(pixel, "my_levels/my_pixel_levels/pixelLevel_1");
    EXPECT_EQ(LoadMgr::Level_Path("Game_None", 0), "");
    auto file = [&](const std::string& path) { return levels.path() / (path + ".json"); };
    for (const std::string& path : {water, pixel}) {
        std::filesystem::create_directories(file(path).parent_path());
        std::ofstream(file(path)) << R"({"name": ")" << path.substr(path.rfind('/') + 1) << R"("})";
    }
    LoadMgr& mgr = LoadMgr::Instance();
    mgr.Switch_Prepare({water, pixel});
    engine.runFrame(0.02f); // both read
    waitUntilParsed(water);
    waitUntilParsed(pixel);
    engine.runFrame(0.02f); // water made
    engine.runFrame(0.02f); // pixel made
    mgr.Sky_Prepare({0});   // a mode's own ask keeps them
    for (int frame = 0; frame < 3; ++frame) engine.runFrame(0.02f);
    for (const std::string& path : {water, pixel}) std::filesystem::remove(file(path));

    auto taken = mgr.Water_Res_Load(0);
    ASSERT_NE(taken, nullptr);
    engine::GameObject* level = mgr.instantiateLevel(taken, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "waterLevel_1(Clone)");
    taken.reset();
    mgr.Switch_Prepare({});
    engine.runFrame(0.02f);
    EXPECT_EQ(mgr.Pixel_Res_Load(0), nullptr);
    EXPECT_EQ(mgr.Water_Res_Load(0), nullptr);
}

} // namespace
