#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "bot/AutoplayPlan.h"
#include "bot/AutoplayReport.h"
#include "bot/AutoplayRun.h"
#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/EventMgr.h"
#include "core/EventName_PixelBall.h"
#include "core/GameTypes.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/HeadlessBackend.h"
#include "sdk/PlatUtils.h"
#include "support/ShippedGame.h"
#include "ui/AddCoinUIPanel.h"
#include "support/TempDir.h"

namespace {

// The game as `rollway --headless --autoplay` runs it, in this process: the
// real first scene, launcher, menu, panels and Sky levels on the headless
// backend, the SDK in development mode, and a fresh record in its own folder.
class AutoplayGame {
public:
    AutoplayGame() {
        useShippedGame();
        engine::Log::setQuiet(true);
        Common::Instance().isGame = false;
        Common::Instance().isIdle = false;
        PlatUtils::select(false, true);
        engine_.app().dataDir = dir_.path().string();
        std::string error;
        opened_ = backend_.open(engine_, error);
        PlayerDataMgr::Instance();
    }
    ~AutoplayGame() { PlatUtils::select(false, false); }

    // Plays the plan from the first scene on until the bot is done, or a
    // frame cap well past the levels' game-time bounds is reached.
    // `meddle`, when given, runs each frame just before the bot does.
    const AutoplayRun& play(const AutoplayPlan& plan, std::function<void()> meddle = {}) {
        EXPECT_TRUE(opened_);
        EXPECT_NE(engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main")), nullptr);
        run_.emplace(plan);
        engine::GameLoop loop(engine_, backend_);
        loop.setInputFeed([this, &meddle](engine::Engine& running) {
            if (meddle) meddle();
            run_->feed(running.input());
        });
        loop.setFrameLimit(60LL * 300 * (plan.last - plan.first + 1));
        std::string error;
        EXPECT_TRUE(loop.run(error)) << error;
        run_->finish();
        return *run_;
    }

    PlayerDataMgr& record() { return PlayerDataMgr::Instance(); }

private:
    TempDir dir_;
    engine::Engine engine_;
    engine::HeadlessBackend backend_;
    bool opened_ = false;
    std::optional<AutoplayRun> run_;
};

struct RunCase {
    const char* name;
    const char* plan;
    int keysBefore; // keys the record holds before the first level
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class AutoplayRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(AutoplayRunTest, WinsTheLevelsAndLeavesEachThroughItsWinPanel) {
    const RunCase& c = GetParam();
    std::string error;
    const std::optional<AutoplayPlan> plan = AutoplayPlan::parse(c.plan, error);
    ASSERT_TRUE(plan) << error;
    AutoplayGame game;
    game.record().GameKey_Sky = c.keysBefore;
    game.record().SaveGame_Data();

    const AutoplayRun& run = game.play(*plan);
    EXPECT_TRUE(run.allWon());
    const auto& levels = run.results();
    ASSERT_EQ(levels.size(), static_cast<size_t>(plan->last - plan->first + 1));
    int coins = 0, keys = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelResult& r = levels[i];
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_EQ(r.mode, "sky");
        EXPECT_EQ(r.level, plan->first + static_cast<int>(i));
        EXPECT_TRUE(r.won);
        EXPECT_GT(r.game_time_s, 0);
        EXPECT_GE(r.deaths, 0);
        EXPECT_GT(r.coins, 0) << "the good line runs over coins";
        // The generator lays a key on every third level, from level 2 on,
        // and the good line runs through it.
        EXPECT_EQ(r.keys, r.level % 3 == 2 ? 1 : 0);
        coins += r.coins;
        keys += r.keys;
    }

    PlayerDataMgr& record = game.record();
    // Each win panel closed: the pass count moved on and paid its reward.
    EXPECT_EQ(record.Gamepass_Sky, plan->last + 1);
    int rewards = record.Money - 10 * coins;
    // The third key opened the chest: its three chests (one may hold a
    // skin) paid 10 to 290 coins each, and the keys are spent.
    const bool chest = c.keysBefore + keys >= 3;
    if (chest) {
        const int found = rewards - 50 * static_cast<int>(levels.size());
        EXPECT_TRUE(found >= 20 && found <= 3 * 290 && found % 10 == 0) << found;
        rewards -= found;
    }
    if (plan->video) {
        // The development SDK grants the video: the one level paid 50 times
        // the multiple the arrow stood on.
        EXPECT_TRUE(rewards == 100 || rewards == 150 || rewards == 250) << rewards;
    } else {
        EXPECT_EQ(rewards, 50 * static_cast<int>(levels.size()));
    }
    EXPECT_EQ(record.GameKey_Sky, chest ? 0 : c.keysBefore + keys);

    const nlohmann::ordered_json report = AutoplayReport::make(levels, record);
    ASSERT_EQ(report["levels"].size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& entry = report["levels"][i];
        std::vector<std::string> fields;
        for (const auto& [field, value] : entry.items()) fields.push_back(field);
        EXPECT_EQ(fields, (std::vector<std::string>{"mode", "level", "won", "game_time_s", "deaths", "coins", "keys",
                                                    "seed", "strokes"}));
        EXPECT_EQ(entry["level"], levels[i].level);
        EXPECT_EQ(entry["won"], true);
        EXPECT_NEAR(entry["game_time_s"].get<double>(), levels[i].game_time_s, 0.005);
        EXPECT_EQ(entry["deaths"], levels[i].deaths);
        EXPECT_EQ(entry["coins"], levels[i].coins);
        EXPECT_EQ(entry["keys"], levels[i].keys);
        EXPECT_EQ(entry["seed"], 1);
        EXPECT_GT(entry["strokes"].get<int>(), 0);
    }
    EXPECT_EQ(report["record"]["Gamepass_Sky"], plan->last + 1);
    EXPECT_EQ(report["record"]["Money"], record.Money);
    EXPECT_EQ(report["record"]["GameKey_Sky"], record.GameKey_Sky);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, AutoplayRunTest,
    testing::Values(RunCase{"Levels1To3FromAFreshRecord", "sky:1-3", 0},
                    // The third key leads to the chest before the win panel.
                    RunCase{"ThirdKeyOnLevel2", "sky:2", 2},
                    // The video pays and closes the panel itself.
                    RunCase{"VideoAskedOnLevel1", "sky:1:video", 0},
                    // The hardest level: long jumps and the fastest drums.
                    RunCase{"TheLastLevel", "sky:50", 0}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

AutoplayPlan novicePlan(const char* text, const char* seeds) {
    std::string error;
    std::optional<AutoplayPlan> plan = AutoplayPlan::parse(text, error);
    EXPECT_TRUE(plan) << error;
    EXPECT_TRUE(plan->setPlayer("novice", seeds, error)) << error;
    return *plan;
}

// The novice is no expert in disguise: a seed is a player of its own, who
// plays the same way again, and another seed plays differently.
TEST(NoviceRun, ASeedPlaysTheSameRunAgainAndAnotherSeedDragsDifferently) {
    std::vector<LevelResult> twoSeeds, oneSeed;
    {
        AutoplayGame game;
        twoSeeds = game.play(novicePlan("sky:1", "2")).results();
    }
    {
        AutoplayGame game;
        oneSeed = game.play(novicePlan("sky:1", "1")).results();
    }
    ASSERT_EQ(twoSeeds.size(), 2u);
    ASSERT_EQ(oneSeed.size(), 1u);
    EXPECT_EQ(twoSeeds[0].seed, 1);
    EXPECT_EQ(twoSeeds[1].seed, 2);
    for (const LevelResult& r : twoSeeds) {
        EXPECT_EQ(r.level, 1);
        EXPECT_EQ(r.strokes, static_cast<int>(r.drags.size())) << "one press per stroke";
        EXPECT_GT(r.strokes, 0);
    }

    const LevelResult& again = oneSeed[0];
    EXPECT_EQ(again.drags, twoSeeds[0].drags);
    EXPECT_EQ(again.won, twoSeeds[0].won);
    EXPECT_EQ(again.game_time_s, twoSeeds[0].game_time_s);
    EXPECT_EQ(again.deaths, twoSeeds[0].deaths);
    EXPECT_EQ(again.coins, twoSeeds[0].coins);

    EXPECT_NE(twoSeeds[1].drags, twoSeeds[0].drags);
}

// A stroke pressed just as the ball dies for good lands on the lose panel
// as it opens and can open its free-coins panel, which hides the lose
// panel, before the novice has seen either. It goes back to the lose
// panel, leaves the level and plays the next seed.
TEST(NoviceRun, AFreeCoinsPanelOpenedOverTheLosePanelIsClosedAndTheNextSeedPlays) {
    AutoplayGame game;
    bool coinsOpened = false;
    int framesInRun = 0;
    const AutoplayRun& run = game.play(novicePlan("pixel:1", "2"), [&] {
        // Half a second into the first run (its HUD up), the last life goes.
        const bool inRun = Common_PixelBall::Instance().isGame && engine::scene().find("GameUIPanel");
        framesInRun = inRun ? framesInRun + 1 : 0;
        if (coinsOpened || framesInRun < 30) return;
        PlayerDataMgr::Instance().Hp_pixel = 0;
        EventMgr::Instance().Emit(EventName_PixelBall::ballDie);
        if (engine::GameObject* lose = engine::scene().find("GameLoseUIPanel(Clone)")) openFreeCoinsOver(*lose);
        coinsOpened = engine::scene().find("AddCoinUIPanel(Clone)") != nullptr;
    });
    EXPECT_TRUE(coinsOpened);
    EXPECT_FALSE(run.stuck());
    ASSERT_EQ(run.results().size(), 2u);
    EXPECT_FALSE(run.results()[0].won);
    EXPECT_EQ(run.results()[1].seed, 2);
    EXPECT_EQ(engine::scene().find("AddCoinUIPanel(Clone)"), nullptr);
}

} // namespace

namespace {

// A broken build must fail the bot's run, not hang it: here level 1 is a
// damaged file, so the level never appears.
TEST(AutoplayStages, ALevelThatNeverAppearsEndsTheRunAsStuck) {
    TempDir broken;
    std::filesystem::create_directories(broken.path() / "my_levels" / "my_sky_levels");
    std::ofstream(broken.path() / "my_levels" / "my_sky_levels" / "skyLevel_1.json") << "{";
    AutoplayGame game;
    engine::Resources::setRoots({broken.path(), ROLLWAY_GENERATED_ASSETS, ROLLWAY_SOURCE_ASSETS});
    std::string error;
    const std::optional<AutoplayPlan> plan = AutoplayPlan::parse("sky:1-1", error);
    ASSERT_TRUE(plan) << error;
    const AutoplayRun& run = game.play(*plan);
    EXPECT_TRUE(run.done());
    EXPECT_TRUE(run.stuck());
    EXPECT_FALSE(run.allWon());
    EXPECT_TRUE(run.results().empty());
}

} // namespace
