/*
 * Drives the Water level controller and its ball through the events the game raises, and checks
 * lives, run state, ball size, camera and panels. Except for the level index cases, the tests
 * build a root with makeRoot, usually start a run, emit on EventMgr, step frames and read what
 * changed. The player record, Common_Water's isGame flag and the ball's body are the shared state
 * they watch. Staged outcomes are bracketed in time: one check just before the change is due and
 * one just after.
 */
#include <algorithm>

#include "core/BallTypeName_Water.h"
#include "core/CollisionName_Water.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"
#include "game/level/WaterFixture.h"

namespace {

using engine::Vec3;

// passCount counts from 1 and index from 0. The cases pin a cycle of 23 levels: 23 gives 22, 24
// wraps to 0, 46 gives 22 again and 47 wraps once more.
struct PassCase {
    int passCount;
    int index;
};
class WaterLevelIndexTest : public testing::TestWithParam<PassCase> {};

TEST_P(WaterLevelIndexTest, PassCountPlaysItsLevel) {
    EXPECT_EQ(GameRootCtrl_Water::levelIndex(GetParam().passCount), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(PassCounts, WaterLevelIndexTest,
                         testing::Values(PassCase{1, 0}, PassCase{23, 22}, PassCase{24, 0}, PassCase{46, 22},
                                         PassCase{47, 0}),
                         [](const auto& info) { return "Pass" + std::to_string(info.param.passCount); });

TEST_F(WaterTest, OneLevelIsBuiltAndTheBallStartsAtItsStartPoint) {
    // Pass 24 wraps to index 0, so the level expected below is waterLevel_1 and not a 24th one.
    makeRoot(24);
    frame();
    const auto& levels = root->transform().find("LevelRoot")->children();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->gameObject().name(), "waterLevel_1(Clone)");
    ASSERT_NE(ctrl->_endObj, nullptr);
    EXPECT_TRUE(ctrl->_endObj->gameObject().compareTag(CollisionName_Water::winPoint));
    const engine::Transform* start = ctrl->_curLevel->transform().find("PointRoot/BallPoint_Start");
    // The ball starts one unit ahead of the marker along its forward axis and 0.15 below it, so
    // turning the marker in a level also moves the start.
    EXPECT_EQ(ctrl->_ballStartPos, start->position() + start->forward() - Vec3(0, 0.15f, 0));
    EXPECT_EQ(ball()->position(), ctrl->_ballStartPos);
    EXPECT_FLOAT_EQ(body()->mass(), 400);
    EXPECT_FLOAT_EQ(radius(), 0.35f);
    EXPECT_NE(ballController(), nullptr);
}

TEST_F(WaterTest, ARunHasFiveLivesAndIsLostBelowTwo) {
    makeRoot();
    // A stale value, so that the 5 read after startRun can only come from the reset and not from a
    // fresh record.
    record().Hp_water = 1; // what the last run left
    startRun();
    EXPECT_EQ(record().Hp_water, 5);
    // Without a tag the death is settled inside Emit, so no frames are needed. Lives go 5, 4, 3,
    // 2, 1 with the run still on after each death.
    for (int lives = 4; lives >= 1; --lives) {
        EventMgr::Instance().Emit(EventName_Water::ballDie); // the outcome at once
        EXPECT_EQ(record().Hp_water, lives);
        EXPECT_TRUE(Common_Water::Instance().isGame);
        EXPECT_FALSE(losePanelOpen());
    }
    EventMgr::Instance().Emit(EventName_Water::ballDie);
    // The death that ends the run takes no life: the count stays at 1 and does not reach 0.
    EXPECT_EQ(record().Hp_water, 1);
    EXPECT_FALSE(Common_Water::Instance().isGame);
    EXPECT_TRUE(losePanelOpen());
}

TEST_F(WaterTest, TheRevivingVideoRespawnsAtOnceWithFourLives) {
    makeRoot();
    startRun();
    // Moved well away from the start, so the position check below proves a respawn.
    ball()->setPosition({3, 3, 40});
    record().Hp_water = 5; // the lose panel's video
    // The revival goes through the ordinary death path, which takes one life from the 5 just
    // granted and leaves 4.
    EventMgr::Instance().Emit(EventName_Water::ballDie);
    EXPECT_EQ(record().Hp_water, 4);
    EXPECT_EQ(ball()->position(), ctrl->_ballStartPos);
    EXPECT_TRUE(Common_Water::Instance().isGame);
}

TEST_F(WaterTest, FallingInPlaysTheSplashTheSharkLungesTheBallSinksThenALifeGoes) {
    makeRoot();
    startRun();
    frame();
    engine::Transform* shark = root->transform().find("SharkRoot")->child(0);
    const Vec3 sharkBefore = shark->position();
    // Height of the node that carries the model, kept as the baseline for the sinking check.
    const float sinkFrom = holder()->localPosition().y;
    // The tag sent with the event selects the staged death; the same event without a tag is
    // settled at once.
    EventMgr::Instance().Emit(EventName_Water::ballDie, std::string(CollisionName_Water::dead_Panel));
    EXPECT_EQ(played().back(), "inwater");
    EXPECT_FALSE(Common_Water::Instance().isGame);
    seconds(1.0f);
    EXPECT_EQ(record().Hp_water, 5); // not yet
    EXPECT_LT(holder()->localPosition().y, sinkFrom - 1);
    // Compares distance on the ground plane only, as |dx| + |dz|, so the ball's sinking cannot
    // pass for the shark coming closer.
    EXPECT_LT(std::abs(shark->position().x - ball()->position().x) + std::abs(shark->position().z - ball()->position().z),
              std::abs(sharkBefore.x - ball()->position().x) + std::abs(sharkBefore.z - ball()->position().z));
    // Brings the total to 96 frames, or 1.6 s. The life must go after 1.0 s and by 1.6 s, and the
    // run resumes with it.
    seconds(0.6f);
    EXPECT_EQ(record().Hp_water, 4);
    EXPECT_TRUE(Common_Water::Instance().isGame);
    EXPECT_EQ(ball()->position(), ctrl->_ballStartPos);
}

TEST_F(WaterTest, AFatalObstacleBreaksTheBallThenALifeGoesAndTheBallIsWholeAgain) {
    makeRoot();
    startRun();
    // Fetched once and read again after the respawn, so the later checks rely on the same model
    // being made whole, not replaced by a new one.
    engine::Transform* model = &ctrl->_followBall->transform();
    EventMgr::Instance().Emit(EventName_Water::ballDie, std::string(CollisionName_Water::dead_Obstacle));
    EXPECT_EQ(played().back(), "dieCollision");
    // Breaking swaps what is shown: the whole ball, child 0, is hidden and the pieces under
    // _bodyRoot appear. The respawn must reverse both.
    EXPECT_FALSE(model->child(0)->gameObject().activeSelf());
    EXPECT_TRUE(model->find("_bodyRoot")->gameObject().activeSelf());
    seconds(1.5f);
    EXPECT_EQ(record().Hp_water, 5);
    // 90 frames have passed and 36 more make 2.1 s, so this death takes its life later than the
    // sinking one does.
    seconds(0.6f);
    EXPECT_EQ(record().Hp_water, 4);
    EXPECT_TRUE(model->child(0)->gameObject().activeSelf());
    EXPECT_FALSE(model->find("_bodyRoot")->gameObject().activeSelf());
    // The pieces must be back at their local origin, or the next break would start from scattered
    // ones.
    for (engine::Transform* piece : model->find("_bodyRoot")->children())
        EXPECT_EQ(piece->localPosition(), Vec3(0.0f));
}

TEST_F(WaterTest, AnotherDeathTagStopsTheRunWithNoPanelAndNoLifeTaken) {
    makeRoot();
    startRun();
    EventMgr::Instance().Emit(EventName_Water::ballDie, std::string("Collision_path"));
    // Longer than both staged deaths, which are over by 1.6 s and 2.1 s, so a late life loss or
    // panel would show here.
    seconds(2.5f);
    EXPECT_FALSE(Common_Water::Instance().isGame);
    EXPECT_EQ(record().Hp_water, 5);
    EXPECT_FALSE(losePanelOpen());
}

struct SizeCase {
    const char* size;
    float mass, radius;
    const char* model;
};
// WaterTest is a plain fixture, so WithParamInterface supplies GetParam without bringing in a
// second testing::Test base.
class WaterSizeTest : public WaterTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(WaterSizeTest, ASizeNameSetsMassRadiusAndModel) {
    makeRoot();
    frame();
    // Sent as an event, the size is applied within Emit; the checks follow with no frame between.
    // Calling the ball controller's gameUpdateBall instead stages the change over time.
    EventMgr::Instance().Emit(EventName_Water::gameUpdateBall, std::string(GetParam().size));
    EXPECT_FLOAT_EQ(body()->mass(), GetParam().mass);
    EXPECT_FLOAT_EQ(radius(), GetParam().radius);
    EXPECT_EQ(ctrl->_followBall->name(), GetParam().model);
    // The replacement model must hang under the same holder, or it would not move with it.
    EXPECT_EQ(ctrl->_followBall->transform().parent(), holder());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterSizeTest,
                         testing::Values(SizeCase{BallTypeName_Water::smallBall, 220, 0.25f, "Small_water(Clone)"},
                                         SizeCase{BallTypeName_Water::normalBall, 300, 0.35f, "Water_0(Clone)"},
                                         SizeCase{BallTypeName_Water::bigBall, 380, 0.5f, "Big_water(Clone)"}),
                         [](const auto& info) { return std::string(info.param.size); });

TEST_F(WaterTest, ARespawnKeepsTheSmallBallAndARestartBringsBackTheFreshOne) {
    makeRoot();
    startRun();
    EventMgr::Instance().Emit(EventName_Water::gameUpdateBall, std::string(BallTypeName_Water::smallBall));
    // An untagged death respawns at once, and the small ball's mass and radius must survive it.
    // Only the restart below goes back to the starting ball.
    EventMgr::Instance().Emit(EventName_Water::ballDie);
    EXPECT_FLOAT_EQ(body()->mass(), 220);
    EXPECT_FLOAT_EQ(radius(), 0.25f);
    EventMgr::Instance().Emit(EventName_Water::gameRestarte);
    EXPECT_FLOAT_EQ(body()->mass(), 400); // a fresh start: 400, not the 300 of "normalBall"
    EXPECT_FLOAT_EQ(radius(), 0.35f);
    EXPECT_EQ(ctrl->_followBall->name(), "Water_0(Clone)");
}

TEST_F(WaterTest, TheSizeChangeTakesOneAndAHalfSecondsWithTheRunHeld) {
    makeRoot();
    startRun();
    seconds(0.6f); // the ball's start-up
    // Offset on x and z so that the move to the change point can be told from standing still.
    const Vec3 at = ball()->position() + Vec3(1, 0, 2);
    ballController()->gameUpdateBall(BallTypeName_Water::bigBall, at);
    EXPECT_TRUE(body()->isKinematic());
    // 33 frames in, the ball has reached the point but keeps its old mass. The swap falls between
    // 0.55 s and 1.05 s, and control returns by 1.55 s.
    seconds(0.55f);
    EXPECT_FALSE(Common_Water::Instance().isGame);
    EXPECT_NEAR(ball()->position().x, at.x, 1e-3f);
    EXPECT_NEAR(ball()->position().z, at.z, 1e-3f);
    EXPECT_FLOAT_EQ(body()->mass(), 400); // not swapped yet
    seconds(0.5f);
    EXPECT_FLOAT_EQ(body()->mass(), 380);
    EXPECT_FALSE(Common_Water::Instance().isGame);
    seconds(0.5f);
    EXPECT_TRUE(Common_Water::Instance().isGame);
    EXPECT_FALSE(body()->isKinematic());
}

// Leaving through pause -> menu raises "gameRestarte" while a death or a
// size change is being staged; neither may finish over the menu.
struct LeaveCase {
    const char* name;
    // Starts one staging; it is run after the ball's start-up has had its 0.6 s.
    std::function<void(WaterTest&, BallController_Water&)> begin;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // struct's raw bytes.
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};
class LeaveMidStagingTest : public WaterTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveMidStagingTest, RestartingStopsWhatWasBeingStaged) {
    makeRoot();
    startRun();
    seconds(0.6f);
    GetParam().begin(*this, *ballController());
    // Long enough to be under way and too short to finish: the earliest staging to end is still
    // running at 1.0 s.
    seconds(0.6f);
    Common_Water::Instance().isGame = false; // the menu is showing
    EventMgr::Instance().Emit(EventName_Water::gameRestarte);
    // Outlasts the longest staging, 2.1 s. One left running would by then have taken a life, set
    // isGame again or changed the mass.
    seconds(3);
    EXPECT_EQ(record().Hp_water, 5);
    EXPECT_FALSE(Common_Water::Instance().isGame);
    EXPECT_FALSE(losePanelOpen());
    EXPECT_FALSE(body()->isKinematic());
    EXPECT_FLOAT_EQ(body()->mass(), 400);
}

INSTANTIATE_TEST_SUITE_P(
    Stagings, LeaveMidStagingTest,
    testing::Values(LeaveCase{"Sinking",
                              [](WaterTest&, BallController_Water&) {
                                  EventMgr::Instance().Emit(EventName_Water::ballDie,
                                                            std::string(CollisionName_Water::dead_Panel));
                              }},
                    LeaveCase{"BreakingApart",
                              [](WaterTest&, BallController_Water&) {
                                  EventMgr::Instance().Emit(EventName_Water::ballDie,
                                                            std::string(CollisionName_Water::dead_Obstacle));
                              }},
                    LeaveCase{"ChangingSize",
                              [](WaterTest&, BallController_Water& ball) {
                                  // The ball's own position is the target, so this case is about
                                  // the held body and the swap, not the move.
                                  ball.gameUpdateBall(BallTypeName_Water::smallBall, ball.transform().position());
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterTest, AWinFliesTheCameraToTheWinPointThenOpensTheWinPanel) {
    makeRoot();
    startRun();
    EventMgr::Instance().Emit(EventName_Water::gameWin);
    EXPECT_FALSE(Common_Water::Instance().isGame);
    // 96 frames cover both the camera's flight and the opening of the panel that follows it.
    seconds(1.6f);
    const engine::Transform* point = ctrl->_curLevel->transform().find("PointRoot/CameraPoint_Win");
    EXPECT_LT(engine::math::distance(ctrl->CameraRoot->position(), point->position()), 1e-3f);
    EXPECT_NE(uiPanel->transform().find("GameWinUIPanel(Clone)"), nullptr);
}

TEST_F(WaterTest, AfterTheRootIsReplacedOnlyTheNewControllerHearsASizeChange) {
    makeRoot();
    frame();
    engine::GameObject* old = root;
    engine::destroy(old);
    frame();
    makeRoot();
    frame();
    // makeRoot has replaced root and ctrl, so body() reads the new ball. A listener left behind by
    // the old controller would be called on a destroyed object here.
    EventMgr::Instance().Emit(EventName_Water::gameUpdateBall, std::string(BallTypeName_Water::smallBall));
    EXPECT_FLOAT_EQ(body()->mass(), 220);
}

} // namespace

namespace {

// The shop's previews: a chosen skin or sky box shows at once; opening a
// preview turns the camera and spins what is shown until it closes.
TEST_F(WaterTest, ShopPreviewsShowTheChosenSkinAndSkyBox) {
    makeRoot();
    frame();
    // The payload's type decides the meaning: a number picks a skin, while a string opens or
    // closes the preview. updateSkyBox works the same way.
    EventMgr::Instance().Emit(EventName_Water::updateBall, 3);
    EXPECT_EQ(ctrl->_followBall->name(), "Water_3(Clone)");
    // The ball controller keeps pointing at the holder, not at the skin beneath it, so changing
    // skins leaves its reference valid.
    EXPECT_EQ(ballController()->_followBall, holder());
    EventMgr::Instance().Emit(EventName_Water::updateSkyBox, 6);
    EXPECT_EQ(engine::RenderSettings::get().skybox, LoadMgr::Instance().game_SkyBox->Game_SkyBoxlist_Water[6]);

    EventMgr::Instance().Emit(EventName_Water::updateBall, std::string(EventName_Water::value_OpenBall));
    seconds(0.6f);
    EXPECT_TRUE(ctrl->isUpdateBall);
    const float spun = ctrl->_followBall->transform().localEulerAngles().y;
    seconds(0.5f);
    EXPECT_NE(ctrl->_followBall->transform().localEulerAngles().y, spun);
    EventMgr::Instance().Emit(EventName_Water::updateBall, std::string(EventName_Water::value_CloseBall));
    EXPECT_FALSE(ctrl->isUpdateBall);

    EventMgr::Instance().Emit(EventName_Water::updateSkyBox, std::string(EventName_Water::value_OpenSky));
    seconds(0.6f);
    EXPECT_TRUE(ctrl->isUpdateSky);
    EventMgr::Instance().Emit(EventName_Water::updateSkyBox, std::string(EventName_Water::value_CloseSky));
    // Closing the sky preview is checked only after 48 frames, unlike the ball preview, whose flag
    // is down as soon as Emit returns. The camera must end exactly on its starting offset.
    seconds(0.8f);
    EXPECT_FALSE(ctrl->isUpdateSky);
    EXPECT_EQ(ctrl->_camera->localPosition(), GameRootCtrl_Water::cameraStartPos);
}

} // namespace
