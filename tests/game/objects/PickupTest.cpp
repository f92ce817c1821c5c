/*
 * Drives coins, keys, checkpoints, ball-size changers and the water respawn point by creating a
 * tagged physics body on top of each one and stepping frames until the contact has been handled.
 * The outcome is read from the pickup's own flags, the player record, the sounds played, the
 * notices counted and the events raised. Event listeners point at objects on the test's stack, so
 * they must be removed before those objects die. Several tests move the body away and back,
 * because a pickup that was taken once must ignore a second contact.
 */
#include "core/AttachByName.h"
#include "core/EventName.h"
#include "engine/assets/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "game/level/SkyFixtures.h"
#include "level/BallStartPose.h"
#include "objects/BallSizeChange_Water.h"
#include "objects/Checkpoint.h"
#include "objects/Coin.h"
#include "objects/Key.h"
#include "objects/Obj_UpdateBall_Water.h"
#include "objects/Point_Resurgence_Water.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class PickupTest : public SkyTest {
protected:
    // A body that falls into whatever sits below it.
    GameObject* body(const char* tag, Vec3 at) {
        GameObject* go = engine.scene().createGameObject("Body");
        go->setTag(tag);
        go->transform().setPosition(at);
        go->addComponent<engine::SphereCollider>()->setRadius(0.45f);
        // With gravity off the body stays where it is put, so contact comes from creating it
        // already overlapping the pickup, and moving it away is left to the test.
        go->addComponent<engine::Rigidbody>()->setUseGravity(false);
        return go;
    }
    GameObject* piece(const char* path, Vec3 at) {
        GameObject* go = engine::instantiate(engine::Resources::load<const engine::Template>(path));
        // The position is set after instantiation, so it replaces whatever position the template
        // carries.
        go->transform().setPosition(at);
        return go;
    }
};

// The untagged body is left lying on the coin when the player's body arrives, so the tag alone
// decides: Money goes from 0 to 10 with the second body, not the first.
TEST_F(PickupTest, OnlyThePlayerTakesACoin) {
    GameObject* coin = piece("Pieces/Coin", {0, 0, 0});
    body("Untagged", {0, 0, 0});
    frames(5);
    EXPECT_FALSE(coin->getComponent<Coin>()->isEat);
    EXPECT_EQ(record().Money, 0);
    EXPECT_EQ(noticeCount(), 0);

    body("Player", {0, 0, 0});
    frames(2);
    EXPECT_TRUE(coin->getComponent<Coin>()->isEat);
    EXPECT_EQ(record().Money, 10);
    EXPECT_EQ(noticeCount(), 1);
    EXPECT_EQ(countOf("eatCoin"), 1);
    // The handle reads false once its object is destroyed, whereas the raw pointer must not be
    // used after the wait.
    engine::Ref<GameObject> gone(coin);
    seconds(0.6f);
    EXPECT_FALSE(gone);
}

// A level start or a reward stops every tween in the game; a coin or key
// taken just before still goes half a second after it was taken.
TEST_F(PickupTest, ATakenPickupGoesEvenWhenEveryTweenIsStopped) {
    // Both kinds go through the same steps, and the trace names the failing one.
    for (const char* path : {"Pieces/Coin", "Pieces/Key"}) {
        SCOPED_TRACE(path);
        engine::Ref<GameObject> pickup = piece(path, {0, 0, 0});
        GameObject* ball = body("Player", {0, 0, 0});
        frames(2);
        // Two frames are enough for the pickup to be taken but far short of the half second after
        // which it goes, so the stop lands in between.
        engine::tween::killAll();
        seconds(0.6f);
        EXPECT_FALSE(pickup);
        // The ball has to be gone before the next round, because the key is created at the same
        // spot and the old ball would touch it too.
        engine::destroy(ball);
        frame();
    }
}

TEST_F(PickupTest, CoinRaisesItsEffectEventOneUnitAboveItself) {
    struct Heard {
        // The start value differs from the expected (2, 4, 4), so an event that is never raised
        // fails the comparison.
        Vec3 at{0};
        void on(const std::string&, const EventData& d) { at = std::get<Vec3>(d); }
    } heard;
    EventMgr::Instance().AddListener(EventName::playGetCoinParticle, event_handler(&heard, &Heard::on));
    piece("Pieces/Coin", {2, 3, 4});
    body("Player", {2, 3, 4});
    frames(2);
    EXPECT_EQ(heard.at, Vec3(2, 4, 4));
    // The handler is rebuilt from the same object and method to find the one added above. Leaving
    // it registered would keep a pointer to a local that no longer exists.
    EventMgr::Instance().RemoveListener(EventName::playGetCoinParticle, event_handler(&heard, &Heard::on));
}

struct KeyCase {
    int before, after;
};
class KeyCountTest : public PickupTest, public testing::WithParamInterface<KeyCase> {};

// In the case that starts at three keys the count stays at 3, yet the sound and the notice are
// still expected, so a full count does not stop the key from being taken.
TEST_P(KeyCountTest, KeyAddsOneUpToThreeAndSaves) {
    record().GameKey_Sky = GetParam().before;
    piece("Pieces/Key", {0, 0, 0});
    body("Player", {0, 0, 0});
    frames(2);
    EXPECT_EQ(record().GameKey_Sky, GetParam().after);
    EXPECT_EQ(countOf("eatKey"), 1);
    EXPECT_EQ(noticeCount(), 1);
}

// 0 to 1 is the plain step, 2 to 3 reaches the limit, and 3 to 3 shows that the limit holds.
INSTANTIATE_TEST_SUITE_P(Counts, KeyCountTest, testing::Values(KeyCase{0, 1}, KeyCase{2, 3}, KeyCase{3, 3}));

// Counts the "updateResetBall" events raised while it lives.
struct ResetHeard {
    int count = 0;
    // The handler is bound to this object's address, so the object must stay in place until its
    // destructor removes the same handler.
    ResetHeard() { EventMgr::Instance().AddListener(EventName::updateResetBall, event_handler(this, &ResetHeard::on)); }
    ~ResetHeard() {
        EventMgr::Instance().RemoveListener(EventName::updateResetBall, event_handler(this, &ResetHeard::on));
    }
    void on(const std::string&, const EventData&) { ++count; }
};

struct CheckpointCase {
    const char* component;
    // A pointer to member lets one test body read and write the life count of either mode.
    int PlayerDataMgr::*lives;
    int before, after;
};
class CheckpointTest : public PickupTest, public testing::WithParamInterface<CheckpointCase> {};

TEST_P(CheckpointTest, FirstPassGivesALifeUpToFiveMovesTheRespawnAndSaves) {
    const CheckpointCase& c = GetParam();
    record().*c.lives = c.before;
    auto* pose = engine.scene().createGameObject("LevelCtrl")->addComponent<BallStartPose>();
    GameObject* anchor = engine.scene().createGameObject("Anchor");
    anchor->transform().setPosition({3, 1, 7});
    anchor->transform().setLocalEulerAngles({0, 40, 0});
    // Made as a child of the anchor, the point takes its place and turn from it, which is where
    // the expected pose below comes from.
    GameObject* point = engine::instantiate(LoadMgr::Instance().game_Template->Obj_ResetObj, &anchor->transform());
    engine::Ref<GameObject> display = engine::instantiate(LoadMgr::Instance().game_Ball->Game_SkyBall[0]);
    display->transform().setParent(&point->transform(), true);
    // The component is created from its name, and the cast succeeds for either name because both
    // derive from Checkpoint. The assertion guards the field writes that follow.
    auto* checkpoint = dynamic_cast<Checkpoint*>(attachByName(*point, c.component));
    ASSERT_NE(checkpoint, nullptr);
    // Both references are wired by hand before the body appears, since the first contact uses
    // them.
    checkpoint->_gameRootCtrl = pose;
    checkpoint->_ball = display.get();
    ResetHeard heard;

    GameObject* ball = body("Player", {3, 1, 7});
    frames(2);
    EXPECT_TRUE(checkpoint->isGet);
    EXPECT_EQ(record().*c.lives, c.after);
    // The anchor's height of 1 plus 0.6 gives 1.6, while x, z and the 40 degree yaw carry over
    // unchanged.
    EXPECT_EQ(pose->_ballStartPos, Vec3(3, 1.6f, 7));
    EXPECT_NEAR(pose->_ballStartRot.y, 40, 1e-3);
    EXPECT_EQ(countOf("spawnPoint"), 1);
    EXPECT_EQ(noticeCount(), 1);
    EXPECT_EQ(heard.count, 1);
    // The display ball goes, but the checkpoint itself stays in the level.
    EXPECT_FALSE(display);
    EXPECT_FALSE(point->isDestroying());
    record().*c.lives = -1; // not saved: reading the store back shows what was
    record().Init();
    EXPECT_EQ(record().*c.lives, c.after);

    // Out and in again: a taken checkpoint is inert.
    pose->_ballStartPos = Vec3(0.0f);
    // The body is lifted 19 units through its Rigidbody so that the contact ends, then put back to
    // make a new one. The zeroed start position would show any second write.
    ball->getComponent<engine::Rigidbody>()->setPosition({3, 20, 7});
    frames(2);
    ball->getComponent<engine::Rigidbody>()->setPosition({3, 1, 7});
    frames(2);
    EXPECT_EQ(record().*c.lives, c.after);
    EXPECT_EQ(pose->_ballStartPos, Vec3(0.0f));
    EXPECT_EQ(countOf("spawnPoint"), 1);
    EXPECT_EQ(heard.count, 1);
}

// For each component, one case adds a life and the other starts at the limit of five. The two
// components count lives in different fields of the record.
INSTANTIATE_TEST_SUITE_P(
    Modes, CheckpointTest,
    testing::Values(CheckpointCase{"ResetBall", &PlayerDataMgr::Hp_Sky, 2, 3},
                    CheckpointCase{"ResetBall", &PlayerDataMgr::Hp_Sky, 5, 5},
                    CheckpointCase{"ResetBall_PixelBall", &PlayerDataMgr::Hp_pixel, 0, 1},
                    CheckpointCase{"ResetBall_PixelBall", &PlayerDataMgr::Hp_pixel, 5, 5}));

// The Water ball as the size changers see it; it only records the calls.
class RecordingWaterBall : public BallSizeChange_Water {
public:
    struct Call {
        std::string type;
        Vec3 pos;
    };
    std::vector<Call> calls;
    // The base method is not called, so the test's ball keeps its size and its collider through
    // repeated contacts.
    void gameUpdateBall(const std::string& type, Vec3 pos) override { calls.push_back({type, pos}); }
};

class WaterPickupTest : public PickupTest {
protected:
    // The kind is written after the piece exists, so a test calls updateBall() afterwards to build
    // the display ball for that kind.
    Obj_UpdateBall_Water* changer(int ballType, Vec3 at) {
        GameObject* go = piece("Pieces/UpdateBall_Water", at);
        auto* pickup = go->getComponent<Obj_UpdateBall_Water>();
        pickup->ballType = ballType;
        return pickup;
    }
    RecordingWaterBall* waterBall(Vec3 at) { return body("Player", at)->addComponent<RecordingWaterBall>(); }
};

// The model is the name of the display ball's clone, and the size is the text handed to
// gameUpdateBall.
struct SizeCase {
    int ballType;
    const char* model;
    const char* size;
};
class BallChangeTest : public WaterPickupTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(BallChangeTest, ShowsItsBallThenStartsTheSizeChangeOnce) {
    record().NowplayerSkin_water = 1;
    Obj_UpdateBall_Water* pickup = changer(GetParam().ballType, {0, 0, 0});
    pickup->updateBall();
    ASSERT_TRUE(pickup->_ball);
    EXPECT_EQ(pickup->_ball->name(), GetParam().model);
    EXPECT_EQ(pickup->_ball->transform().parent(), &pickup->transform());
    EXPECT_EQ(pickup->_ball->transform().localPosition(), Vec3(0, 1, 0));
    frames(30); // half a second at 90 degrees per second
    // At 60 frames a second each frame turns 1.5 degrees, so 30 frames give 45. A tolerance of 1
    // is less than one frame's turn.
    EXPECT_NEAR(pickup->_ball->transform().localEulerAngles().y, 45, 1);

    // This body carries the water ball component but not the player's tag, which shows that the
    // component alone is not enough.
    GameObject* stranger = body("Untagged", {0, 0, 0});
    stranger->addComponent<RecordingWaterBall>();
    frames(2);
    EXPECT_FALSE(pickup->_isEat);
    engine::destroy(stranger);

    RecordingWaterBall* ball = waterBall({0, 0, 0});
    frames(2);
    EXPECT_TRUE(pickup->_isEat);
    EXPECT_EQ(pickup->_ballController.get(), ball);
    ASSERT_EQ(ball->calls.size(), 1u);
    EXPECT_EQ(ball->calls[0].type, GetParam().size);
    EXPECT_EQ(ball->calls[0].pos, Vec3(0, 0, 0));
    EXPECT_EQ(countOf("updateBall"), 1);
    // The display ball is hidden rather than destroyed, so the handle can still be followed here.
    EXPECT_FALSE(pickup->_ball->activeSelf());
    for (auto* child : pickup->_effect->children()) EXPECT_FALSE(child->gameObject().activeSelf());
    EXPECT_EQ(noticeCount(), 0);

    ball->getComponent<engine::Rigidbody>()->setPosition({0, 20, 0});
    frames(2);
    ball->getComponent<engine::Rigidbody>()->setPosition({0, 0, 0});
    frames(2);
    EXPECT_EQ(ball->calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BallChangeTest,
                         testing::Values(SizeCase{0, "WaterBall_1(Clone)", "normalBall"},
                                         SizeCase{1, "SmallWater(Clone)", "smallBall"},
                                         SizeCase{2, "BigWater(Clone)", "bigBall"}));

TEST_F(WaterPickupTest, WithoutADisplayBallThePickupCannotBeTaken) {
    Obj_UpdateBall_Water* unknownKind = changer(7, {0, 0, 0});
    unknownKind->updateBall();
    EXPECT_FALSE(unknownKind->_ball);
    // Ten units apart, each of the two balls below can touch one pickup only.
    Obj_UpdateBall_Water* lostBall = changer(1, {10, 0, 0});
    lostBall->updateBall();
    // The second way to have no display ball: it was made and then destroyed, leaving an empty
    // handle. The first is a kind, 7, that has no model.
    engine::destroy(lostBall->_ball.get());
    frame();

    RecordingWaterBall* first = waterBall({0, 0, 0});
    RecordingWaterBall* second = waterBall({10, 0, 0});
    frames(2);
    EXPECT_FALSE(unknownKind->_isEat);
    EXPECT_FALSE(lostBall->_isEat);
    EXPECT_TRUE(first->calls.empty());
    EXPECT_TRUE(second->calls.empty());
    EXPECT_EQ(countOf("updateBall"), 0);
}

TEST_F(WaterPickupTest, SettingUpAgainReplacesTheDisplayBall) {
    Obj_UpdateBall_Water* pickup = changer(2, {0, 0, 0});
    pickup->updateBall();
    engine::Ref<GameObject> first = pickup->_ball;
    pickup->updateBall();
    // The replaced ball is checked a frame later, once its destruction has been carried out.
    frame();
    EXPECT_FALSE(first);
    ASSERT_TRUE(pickup->_ball);
    int displayBalls = 0;
    // Each name match adds 1, so a leftover from the first call would make the sum 2.
    for (auto* child : pickup->transform().children()) displayBalls += child->gameObject().name() == "BigWater(Clone)";
    EXPECT_EQ(displayBalls, 1);
}

TEST_F(WaterPickupTest, RespawnPointMovesTheRespawnHalfAUnitAboveItselfOnce) {
    auto* pose = engine.scene().createGameObject("LevelCtrl")->addComponent<BallStartPose>();
    GameObject* go = piece("Pieces/Point_Resurgence_Water", {4, 2, 9});
    auto* point = go->getComponent<Point_Resurgence_Water>();
    point->_gameRootCtrl = pose;
    GameObject* stranger = body("Untagged", {4, 2, 9});
    frames(2);
    EXPECT_FALSE(point->_isEat);
    engine::destroy(stranger);

    GameObject* ball = body("Player", {4, 2, 9});
    frames(2);
    EXPECT_TRUE(point->_isEat);
    // The height of 2 plus 0.5 gives 2.5. No rotation is set in this test, so the yaw of 30 below
    // comes from the piece itself.
    EXPECT_EQ(pose->_ballStartPos, Vec3(4, 2.5f, 9));
    EXPECT_NEAR(pose->_ballStartRot.y, 30, 1e-3);
    // Unlike the checkpoint above, this point gives neither a sound nor a notice.
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(noticeCount(), 0);

    // Clearing the stored position makes a second write visible after the ball leaves and returns.
    pose->_ballStartPos = Vec3(0.0f);
    ball->getComponent<engine::Rigidbody>()->setPosition({4, 20, 9});
    frames(2);
    ball->getComponent<engine::Rigidbody>()->setPosition({4, 2, 9});
    frames(2);
    EXPECT_EQ(pose->_ballStartPos, Vec3(0.0f));
}

} // namespace
