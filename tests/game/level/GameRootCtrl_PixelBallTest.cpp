/*
 * Runs the Pixel root controller against the shipped levels, from building the root to winning,
 * dying, returning to the menu and previewing skins. A test builds the root for a pass count,
 * usually starts a run, then moves the rigid body into triggers or emits events and steps frames
 * at 60 per second. Positions are compared with markers found inside the loaded level, so the
 * expectations follow the level data. Two balls matter throughout: the physical one, which
 * collides, and the visual one, which can be moved separately.
 */
#include "level/GameRootCtrl_PixelBall.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/Common_PixelBall.h"
#include "core/EventMgr.h"
#include "core/EventName_PixelBall.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "objects/BallController_PixelBall.h"
#include "objects/ResetBall_PixelBall.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;
using Events = EventName_PixelBall;

// The shipped Pixel root and levels; the panel catalog of the fixtures, which
// has the chest panel the shipped one does not have yet.
class PixelRootTest : public testing::Test {
protected:
    // The resource roots and data folder are set before LoadMgr is first asked for here, so that
    // whatever it loads comes from them. The run flags live outside the fixture and are reset
    // because an earlier test may have left them on.
    PixelRootTest() {
        useShippedGame();
        engine::Resources::setRoots(
            {std::string(ROLLWAY_TEST_DATA) + "/game/pixel", ROLLWAY_GENERATED_ASSETS, ROLLWAY_SOURCE_ASSETS});
        engine.app().dataDir = dir.path().string();
        Common_PixelBall::Instance().isGame = false;
        Common_PixelBall::Instance().isIdle = false;
        GameObject* canvas = engine.scene().createGameObject("Canvas");
        uiPanel = engine.scene().createGameObject("UIPanel", &canvas->transform());
        LoadMgr::Instance();
        EventMgr::Instance();
        engine.subsystem<engine::PhysicsWorld>();
    }

    // As the component sets up its level and ball while being added, the pass count must be stored
    // first; callers inspect both without running a frame.
    GameRootCtrl_PixelBall* makeRoot(int passCount) {
        PlayerDataMgr::Instance().Gamepass_pixel = passCount;
        root = engine::instantiate(LoadMgr::Instance().game_Template->PixelGameScene);
        ctrl = root->addComponent<GameRootCtrl_PixelBall>();
        return ctrl;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.input().beginFrame();
            engine.runFrame(1.0f / 60.0f);
        }
    }
    // Rounds to the nearest whole frame, so 0.55 seconds gives 33 frames even if the float product
    // lands slightly below 33.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Taking the first child is enough because this root holds a single level at a time, unlike a
    // chain of neighbours.
    Transform* level() const { return root->transform().find("LevelRoot")->child(0); }
    Transform* point(const char* name) const { return level()->find(std::string("PointRoot/") + name); }
    Transform* ball() const { return root->transform().find("PlayerRoot/Ball_Rg"); }
    Transform* visual() const { return root->transform().find("PlayerRoot/Ball"); }
    engine::Rigidbody* body() const { return ball()->gameObject().getComponent<engine::Rigidbody>(); }
    BallController_PixelBall* controller() const {
        return ball()->gameObject().getComponent<BallController_PixelBall>();
    }
    // Starts a run as the menu and the HUD do.
    void startRun() {
        // Gives a newly added component one frame before it receives the event.
        frames(1);
        EventMgr::Instance().Emit(Events::addLevelReset);
        Common_PixelBall::Instance().isGame = true;
        frames(40); // the ball's start-up task ends
    }
    // Moves the ball into a sprint zone, as a sprint pipe's mouth does.
    void enterSprint() {
        GameObject* zone = engine.scene().createGameObject("SprintIn");
        zone->setTag("Sprint");
        // Twenty units up keeps the zone clear of the track, so nothing but the deliberate move
        // below brings the ball into it.
        zone->transform().setPosition(ball()->position() + Vec3(0, 20, 0));
        auto* box = zone->addComponent<engine::BoxCollider>();
        box->setSize({3, 3, 3});
        box->setIsTrigger(true);
        body()->setPosition(zone->transform().position());
        frames(3);
        // A failed ASSERT leaves only this helper, and the calling test carries on. False here
        // means that the sprint has taken control away.
        ASSERT_FALSE(controller()->SprintBool);
        ASSERT_FALSE(body()->useGravity());
    }
    // The counterpart of the checks in enterSprint: both flags true and gravity on is the state in
    // which the player steers.
    void expectNormalControl() const {
        EXPECT_TRUE(controller()->SprintBool);
        EXPECT_TRUE(controller()->SpinBool);
        EXPECT_TRUE(body()->useGravity());
    }

    // Declared before the engine so that it is destroyed after it; the data folder therefore
    // exists for the engine's whole life.
    TempDir dir;
    engine::Engine engine;
    GameObject* uiPanel = nullptr;
    GameObject* root = nullptr;
    GameRootCtrl_PixelBall* ctrl = nullptr;
};

struct PassCase {
    int passCount;
    const char* level;
};
// GoogleTest finds this by argument lookup and prints the pass count in place of raw bytes when a
// case fails.
void PrintTo(const PassCase& c, std::ostream* os) { *os << "pass " << c.passCount; }
class PixelLevelIndexTest : public PixelRootTest, public testing::WithParamInterface<PassCase> {};

// The start lies two units along the marker's own forward direction, not along world z, so the
// rule also holds for a level whose start is turned. The extra 0.5 lifts the ball off the track.
TEST_P(PixelLevelIndexTest, PassCountPlaysItsLevelAndTheBallStartsTwoUnitsIn) {
    makeRoot(GetParam().passCount);
    ASSERT_EQ(root->transform().find("LevelRoot")->childCount(), 1);
    EXPECT_EQ(level()->gameObject().name(), GetParam().level);
    const Transform* start = point("Point_Start");
    const Vec3 expected = start->position() + 2.0f * start->forward() + Vec3(0, 0.5f, 0);
    EXPECT_LT(math::distance(ctrl->_ballStartPos, expected), 1e-4f);
    EXPECT_LT(math::distance(ball()->position(), expected), 1e-4f);
    EXPECT_NE(controller(), nullptr);
}

// There are 53 levels and the count wraps: pass 54 gives (54 - 1) % 53 + 1 = 1, and pass 106 gives
// 105 % 53 + 1 = 53. The generated names stay alphanumeric, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(PassCounts, PixelLevelIndexTest,
                         testing::Values(PassCase{1, "Level1(Clone)"}, PassCase{53, "Level53(Clone)"},
                                         PassCase{54, "Level1(Clone)"}, PassCase{106, "Level53(Clone)"}),
                         [](const auto& info) { return "Pass" + std::to_string(info.param.passCount); });

TEST_F(PixelRootTest, DeadZoneSitsAtTheHeightOfTheLevelsDieMarker) {
    makeRoot(22); // a level that steps down, so its marker is not a fixed depth below the start
    const Vec3 start = point("Point_Start")->position(), die = point("Point_Die")->position();
    // Guards the choice of level: if its marker lay exactly 50 below the start, a fixed offset
    // would pass too and the test would prove nothing. Only the height comes from the marker; x
    // and z come from the start.
    ASSERT_NE(die.y, start.y - 50);
    EXPECT_EQ(root->transform().find("DeadCollider")->position(), Vec3(start.x, die.y, start.z));
}

struct WinCase {
    int keys;
    const char* panel;
};
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.keys << " keys"; }
class PixelWinTest : public PixelRootTest, public testing::WithParamInterface<WinCase> {};

// Two stages are sampled just before and just after they end. The physical ball reaches the pad
// within 1.55 seconds, then the visual ball alone climbs for about another second. The panel may
// open only after the second stage, so its absence is checked twice on the way.
TEST_P(PixelWinTest, TheUfoDrawsTheBallUpThenThePanelOpens) {
    makeRoot(1);
    PlayerDataMgr::Instance().GameKey_pixel = GetParam().keys;
    startRun();
    const Vec3 ufo = point("UFO")->position();
    EventMgr::Instance().Emit(Events::gameWin);
    EXPECT_FALSE(Common_PixelBall::Instance().isGame);
    // While kinematic, the body ignores gravity and forces, so physics cannot pull it off the path
    // to the UFO.
    EXPECT_TRUE(body()->isKinematic());
    seconds(1.0f);
    EXPECT_GT(math::distance(ball()->position(), ufo + Vec3(0, 0.5f, 0)), 0.1f); // on its way
    seconds(0.55f);
    // First stage: the ball onto the UFO's pad, the visual ball with it.
    EXPECT_LT(math::distance(ball()->position(), ufo + Vec3(0, 0.5f, 0)), 0.05f);
    EXPECT_EQ(uiPanel->transform().find(GetParam().panel), nullptr);
    seconds(0.5f);
    // Second stage: the visual ball alone goes up into the UFO.
    EXPECT_GT(visual()->position().y, ufo.y + 2);
    // The physical ball must stay on the pad while the visual one rises, which shows that the two
    // have been separated.
    EXPECT_LT(math::distance(ball()->position(), ufo + Vec3(0, 0.5f, 0)), 0.05f);
    EXPECT_EQ(uiPanel->transform().find(GetParam().panel), nullptr);
    seconds(0.55f);
    EXPECT_LT(math::distance(visual()->position(), ufo + Vec3(0, 7, 0)), 0.05f);
    EXPECT_NE(uiPanel->transform().find(GetParam().panel), nullptr);
    // The body has to be dynamic again by the time the panel opens, or it could not roll in the
    // next run.
    EXPECT_FALSE(body()->isKinematic());
}

// Three keys lead to the chest panel, two to the ordinary win panel.
INSTANTIATE_TEST_SUITE_P(Keys, PixelWinTest,
                         testing::Values(WinCase{2, "GameWinUIPanel(Clone)"}, WinCase{3, "OpenBoxUIPanel(Clone)"}),
                         [](const auto& info) { return std::to_string(info.param.keys) + "Keys"; });

// Combines two things a death must undo: the position, which goes back to the checkpoint, and the
// sprint, which had switched off steering and gravity. Lives go 2, 3, 2, so the run continues.
TEST_F(PixelRootTest, DeathInASprintRespawnsAtTheLastCheckpointWithNormalControl) {
    makeRoot(10);
    PlayerDataMgr::Instance().Hp_pixel = 2;
    startRun();
    auto checkpoints = engine.scene().findObjectsOfType<ResetBall_PixelBall>();
    ASSERT_GE(checkpoints.size(), 2u);
    body()->setPosition(checkpoints[1]->transform().position() + Vec3(0, 0.6f, 0));
    frames(3);
    ASSERT_TRUE(checkpoints[1]->isGet);
    EXPECT_EQ(PlayerDataMgr::Instance().Hp_pixel, 3);
    // Worked out from the checkpoint before the ball leaves it, with the same 0.6 lift used to
    // place the ball there.
    const Vec3 respawn = checkpoints[1]->transform().position() + Vec3(0, 0.6f, 0);

    enterSprint();
    // Down onto the void.
    body()->setPosition(root->transform().find("DeadCollider")->position() + Vec3(0, 0.8f, 0));
    // No death event is emitted here; touching the dead collider has to cause it. The sprint has
    // gravity off, so the ball is set down right at the collider instead of being dropped from a
    // height.
    frames(3);
    EXPECT_EQ(PlayerDataMgr::Instance().Hp_pixel, 2);
    EXPECT_TRUE(Common_PixelBall::Instance().isGame);
    expectNormalControl();
    // The tolerance is wide because the ball is free again and may settle during the frames left
    // after the respawn.
    EXPECT_LT(math::distance(ball()->position(), respawn), 0.5f);
    // And it steers again: a drag rolls it away from the camera.
    for (int i = 0; i < 30; ++i) {
        // Each pass is one frame of a held drag, half a second in total. beginFrame comes first so
        // that the button and movement belong to the frame about to run.
        engine.input().beginFrame();
        engine.input().setMouseButton(0, true);
        engine.input().moveMouse({0, 40});
        engine.runFrame(1.0f / 60.0f);
    }
    // The vertical part is dropped so that falling does not count; what remains is the speed along
    // the camera's forward direction, which must exceed 1.
    const Vec3 v = body()->velocity();
    EXPECT_GT(glm::dot(Vec3(v.x, 0, v.z), ctrl->CameraRoot->forward()), 1.0f);
}

TEST_F(PixelRootTest, ReturningToTheMenuMidSprintStartsTheNextRunWithNormalControl) {
    makeRoot(1);
    startRun();
    enterSprint();
    // The flag is cleared before the event, so the reset must work with no run in progress.
    Common_PixelBall::Instance().isGame = false; // the pause panel's return to the menu
    EventMgr::Instance().Emit(Events::gameRestarte);
    frames(1);
    expectNormalControl();
    EXPECT_LT(math::distance(ball()->position(), ctrl->_ballStartPos), 0.1f);
}

// The two previews close differently: closing the ball preview clears its flag and stops the
// motion, while closing the sky preview leaves its flag set and the camera root turning.
TEST_F(PixelRootTest, ClosingThePreviewsOnlyStopsTheBallSpinAndLeavesTheSkySpinning) {
    makeRoot(1);
    frames(1);
    EventMgr::Instance().Emit(Events::updateBall, std::string(Events::value_OpenBall));
    seconds(0.6f);
    EXPECT_TRUE(ctrl->isUpdateBall);
    // Taken after the preview has moved the camera, to show that closing does not move it back.
    const Vec3 camera = ctrl->_camera->localPosition();
    EventMgr::Instance().Emit(Events::updateBall, std::string(Events::value_CloseBall));
    seconds(0.8f);
    EXPECT_FALSE(ctrl->isUpdateBall);
    EXPECT_EQ(ctrl->_camera->localPosition(), camera); // the rebuild of the root puts it back

    EventMgr::Instance().Emit(Events::updateSkyBox, std::string("value_OpenSky"));
    seconds(0.6f);
    EventMgr::Instance().Emit(Events::updateSkyBox, std::string("value_CloseSky"));
    // Sampled after the close event, so any turning measured from here on happened with the
    // preview closed.
    const float yaw = ctrl->CameraRoot->eulerAngles().y;
    seconds(1.0f);
    EXPECT_TRUE(ctrl->isUpdateSky);
    // Adding 360 before the remainder keeps the difference positive across the wrap: from 358 to 3
    // degrees gives 3 - 358 + 360 = 5. The sky therefore turns about 5 degrees per second.
    EXPECT_NEAR(std::fmod(ctrl->CameraRoot->eulerAngles().y - yaw + 360.0f, 360.0f), 5.0f, 0.3f);
}

} // namespace
