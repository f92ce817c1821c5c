/*
 * Builds the game root from its scene template with a chosen pass count, then drives it from
 * outside: events go through EventMgr, Common's isGame flag marks a run in progress, and stepped
 * frames let physics and movement happen. The results are read back from the scene tree, the
 * controller's start position and the saved record. The record, Common and EventMgr are reached
 * globally rather than through the root, so a test sets the values it depends on itself. Many
 * checks follow an Emit with no frame in between, and so require the listeners to finish their
 * work inside that call.
 */
#include "level/GameRootCtrl.h"
#include "core/EventName.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/SkyFixtures.h"
#include "objects/BallController.h"
#include "objects/ResetBall.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class GameRootCtrlTest : public SkyTest {
protected:
    // The pass count has to be in the record before the component is added, because the tests read
    // the level chain and the ball's start right after this returns, without running a frame.
    GameRootCtrl* makeRoot(int passCount) {
        record().Gamepass_Sky = passCount;
        root = engine::instantiate(LoadMgr::Instance().game_Template->SkyGameScene);
        return root->addComponent<GameRootCtrl>();
    }
    // Returns names in child order, which is the order along the track that the cases compare
    // against. Levels already marked for destruction can still hang under LevelRoot, so they are
    // skipped.
    std::vector<std::string> levelNames() const {
        std::vector<std::string> names;
        for (auto* t : root->transform().find("LevelRoot")->children())
            if (!t->gameObject().isDestroying()) names.push_back(t->gameObject().name());
        return names;
    }
    engine::Transform* ball() const { return root->transform().find("PlayerRoot/Ball_Rg"); }

    GameObject* root = nullptr;
};

struct ChainCase {
    int passCount;
    std::vector<std::string> levels; // previous (if any), current, next
};
class LevelChainTest : public GameRootCtrlTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(LevelChainTest, PassCountPicksThePreviousCurrentAndNextLevels) {
    makeRoot(GetParam().passCount);
    EXPECT_EQ(levelNames(), GetParam().levels);
}

// The cases cover both ends of a 50-level cycle. Pass 1 has nothing behind it, so only two levels
// exist; pass 50 is followed by Level1; pass 51 plays (51 - 1) % 50 + 1 = 1 again, this time with
// Level50 kept behind it.
INSTANTIATE_TEST_SUITE_P(PassCounts, LevelChainTest,
                         testing::Values(ChainCase{1, {"Level1(Clone)", "Level2(Clone)"}},
                                         ChainCase{50, {"Level49(Clone)", "Level50(Clone)", "Level1(Clone)"}},
                                         ChainCase{51,
                                                   {"Level50(Clone)", "Level1(Clone)", "Level2(Clone)"}}));

// With pass 2 the current level begins at z 40, so five units in gives z 45. The dead collider
// stays under the level's beginning at z 40 instead of under the ball. No frame runs first, so
// gravity has not yet moved the ball.
TEST_F(GameRootCtrlTest, TheBallStartsFiveUnitsIntoTheCurrentLevel) {
    GameRootCtrl* ctrl = makeRoot(2);
    EXPECT_EQ(ctrl->_ballStartPos, Vec3(0, 0.5f, 45));
    EXPECT_EQ(ball()->position(), Vec3(0, 0.5f, 45));
    EXPECT_NE(ball()->gameObject().getComponent<BallController>(), nullptr);
    EXPECT_EQ(root->transform().find("DeadCollider")->position(), Vec3(0, -50, 40));
}

TEST_F(GameRootCtrlTest, DeathWithoutLivesOpensTheLosePanelAndEndsTheRun) {
    makeRoot(1);
    record().Hp_Sky = 0;
    // Set by hand so that the false expected below can only come from the handling of the death.
    Common::Instance().isGame = true;
    EventMgr::Instance().Emit(EventName::ballDie);
    EXPECT_FALSE(Common::Instance().isGame);
    EXPECT_NE(canvas->transform().find("GameLoseUIPanel(Clone)"), nullptr);
}

// Lives go 2, 3, 2: the checkpoint grants one and the death spends it. The respawn point is the
// checkpoint's position raised by 0.6, which keeps the ball above it.
TEST_F(GameRootCtrlTest, DeathWithLivesRespawnsAtTheLastCheckpointTaken) {
    GameRootCtrl* ctrl = makeRoot(1);
    record().Hp_Sky = 2;
    frame();
    EventMgr::Instance().Emit(EventName::addLevelReset);
    Common::Instance().isGame = true;
    auto checkpoints = engine.scene().findObjectsOfType<ResetBall>();
    ASSERT_EQ(checkpoints.size(), 2u);
    // Roll the ball into the first checkpoint.
    ball()->gameObject().getComponent<engine::Rigidbody>()->setPosition(
        checkpoints[0]->transform().position());
    // The trigger is noticed by the physics step, so moving the body is not enough; a few frames
    // must pass.
    frames(3);
    EXPECT_TRUE(checkpoints[0]->isGet);
    EXPECT_EQ(record().Hp_Sky, 3);
    const Vec3 respawn = checkpoints[0]->transform().position() + Vec3(0, 0.6f, 0);
    EXPECT_EQ(ctrl->_ballStartPos, respawn);
    EXPECT_NEAR(ctrl->_ballStartRot.y, 10, 1e-3);

    // Moves the ball well away from the checkpoint, so that finding it at the respawn point
    // afterwards proves the death handler put it there.
    ball()->gameObject().getComponent<engine::Rigidbody>()->setPosition({0, 5, 100});
    EventMgr::Instance().Emit(EventName::ballDie);
    EXPECT_EQ(record().Hp_Sky, 2);
    EXPECT_TRUE(Common::Instance().isGame);
    EXPECT_EQ(ball()->position(), respawn);
}

// Five is the most lives a checkpoint will fill up to. At that count the life is withheld and a
// notice appears, but the respawn point must still move, so the two effects cannot share one
// condition.
TEST_F(GameRootCtrlTest, CheckpointAtFiveLivesStillMovesTheRespawnAndKeepsFive) {
    GameRootCtrl* ctrl = makeRoot(1);
    record().Hp_Sky = 5;
    EventMgr::Instance().Emit(EventName::addLevelReset);
    auto checkpoints = engine.scene().findObjectsOfType<ResetBall>();
    ASSERT_FALSE(checkpoints.empty());
    ball()->gameObject().getComponent<engine::Rigidbody>()->setPosition(
        checkpoints[1]->transform().position());
    frames(3);
    EXPECT_EQ(record().Hp_Sky, 5);
    EXPECT_EQ(ctrl->_ballStartPos, checkpoints[1]->transform().position() + Vec3(0, 0.6f, 0));
    EXPECT_GE(noticeCount(), 1);
}

struct WinCase {
    int keys;
    const char* panel;
};
class WinTest : public GameRootCtrlTest, public testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, WinRollsTheChainAndFliesToTheNewStartInOneAndAHalfSeconds) {
    // Starting at pass 50 makes the win cross the wrap: the chain expected afterwards is the one
    // pass 51 builds, with Level1 as the current level.
    GameRootCtrl* ctrl = makeRoot(50);
    record().GameKey_Sky = GetParam().keys;
    frame();
    EventMgr::Instance().Emit(EventName::gameWin);
    frame();
    EXPECT_EQ(levelNames(), (std::vector<std::string>{"Level50(Clone)", "Level1(Clone)", "Level2(Clone)"}));
    EXPECT_EQ(ctrl->_ballStartPos, Vec3(0, 0.5f, 5));
    seconds(1.0f);
    EXPECT_EQ(uiPanel->transform().childCount(), 0); // still flying
    // Brings the total to just over 1.55 seconds, slightly past the 1.5 second flight, so the ball
    // has landed and the panel is open.
    seconds(0.55f);
    EXPECT_NEAR(engine::math::distance(ball()->position(), Vec3(0, 0.5f, 5)), 0, 0.1f);
    EXPECT_NE(uiPanel->transform().find(GetParam().panel), nullptr);
}

// Three keys open the box panel in place of the win panel; two are one short of that.
INSTANTIATE_TEST_SUITE_P(Keys, WinTest,
                         testing::Values(WinCase{2, "GameWinUIPanel(Clone)"},
                                         WinCase{3, "OpenBoxUIPanel(Clone)"}));

// Between runs (the win panel, the main menu after a win, a restart or a
// fresh root) the ball waits at its start even where the track slopes, so
// it takes no coin and stays with the visual ball; starting a run frees it.
TEST_F(GameRootCtrlTest, TheBallWaitsAtItsStartUntilARunBegins) {
    struct Way {
        const char* name;
        std::function<void()> toMenu;
    };
    const Way ways[] = {
        {"fresh root", [] {}},
        {"after a win", [&] {
             // The wait outlasts the 1.5 second flight, so the ball is already at its new start
             // when that position is read.
             EventMgr::Instance().Emit(EventName::gameWin);
             seconds(1.6f);
         }},
        {"after a restart", [] { EventMgr::Instance().Emit(EventName::gameRestarte); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way gets its own root. The frame after the destroy lets the old one go before the
        // next is built, so two balls never share the scene.
        if (root) engine::destroy(root);
        frame();
        record().Money = 0;
        GameRootCtrl* ctrl = makeRoot(2);
        frame();
        way.toMenu();
        // Read only after the way to the menu has run, since a win moves the start to the next
        // level.
        const Vec3 start = ctrl->_ballStartPos;
        // A slope down to a coin beside the start.
        engine::PhysicsWorld::current().setGravity({12, -19.62f, 0});
        engine::Ref<GameObject> coin =
            engine::instantiate(engine::Resources::load<const engine::Template>("Pieces/Coin"));
        coin->transform().setPosition(start + Vec3(2.5f, 0, 0));
        // Long enough to expose a ball that is not held: a sideways pull of 12 for 2 seconds would
        // carry a free body about 24 units, far beyond the coin at 2.5.
        seconds(2);
        EXPECT_NEAR(engine::math::distance(ball()->position(), start), 0, 0.05f);
        EXPECT_EQ(record().Money, 0);

        EventMgr::Instance().Emit(EventName::addLevelReset);
        Common::Instance().isGame = true;
        seconds(1);
        EXPECT_EQ(record().Money, 10);
        // The flag outlives the root, so it is cleared before the next way builds a fresh one.
        Common::Instance().isGame = false;
        // A collected coin may already be gone, hence the test before destroying it.
        if (coin) engine::destroy(coin.get());
    }
}

// Leaving from the pause panel in the middle of a sprint section: the next
// run steers and falls again.
TEST_F(GameRootCtrlTest, ARestartInTheMiddleOfASprintGivesBackSteeringAndGravity) {
    makeRoot(1);
    seconds(0.6f); // the ball's start-up
    auto* controller = ball()->gameObject().getComponent<BallController>();
    auto* body = ball()->gameObject().getComponent<engine::Rigidbody>();
    Common::Instance().isGame = true;
    // Both triggers sit on the ball itself, so it enters the two states together.
    for (const char* tag : {"Sprint", "Rotate"}) {
        GameObject* zone = engine.scene().createGameObject(tag);
        zone->setTag(tag);
        zone->transform().setPosition(ball()->position());
        zone->addComponent<engine::BoxCollider>()->setIsTrigger(true);
    }
    frames(2);
    // These flags read inverted: false means the sprint or the spin has taken over, true means
    // normal control.
    ASSERT_FALSE(controller->SprintBool);
    ASSERT_FALSE(controller->SpinBool);
    ASSERT_FALSE(body->useGravity());

    Common::Instance().isGame = false;
    EventMgr::Instance().Emit(EventName::gameRestarte);
    // Checked without a frame in between, so the restart event itself has to restore control and
    // gravity.
    EXPECT_TRUE(controller->SprintBool);
    EXPECT_TRUE(controller->SpinBool);
    EXPECT_TRUE(body->useGravity());
}

// Progress compares squared distances to the goal: (start² - current²) / start². Here the start
// gives 1600 and the ball 80² + 20² = 6800, so the value is (1600 - 6800) / 1600 = -3.25. It is
// not clamped at zero.
TEST_F(GameRootCtrlTest, ProgressIsNegativeWhileTheBallIsFartherFromTheGoalThanTheStart) {
    makeRoot(1);
    struct Heard {
        float value = 0;
        // Keeps just the latest value. The event must carry a float, as std::get throws for
        // another alternative.
        void on(const std::string&, const EventData& d) { value = std::get<float>(d); }
    } heard;
    EventMgr::Instance().AddListener(EventName::updateGameProgress, event_handler(&heard, &Heard::on));
    Common::Instance().isGame = true;
    auto* body = ball()->gameObject().getComponent<engine::Rigidbody>();
    // Without gravity the ball stays where it is put while the frame computes progress.
    body->setUseGravity(false);
    body->setPosition({0, 20, -40}); // 80 from the goal at z 40; the start is 40 from it
    frame();
    EXPECT_NEAR(heard.value, (1600.0f - (6400.0f + 400.0f)) / 1600.0f, 0.05f);
    EXPECT_LT(heard.value, 0);
    // The listener points at a local object, so it has to be removed before the test returns.
    EventMgr::Instance().RemoveListener(EventName::updateGameProgress, event_handler(&heard, &Heard::on));
}

} // namespace
