#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bot/BotLevel.h"
#include "bot/BotMarker.h"
#include "bot/NoviceBot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

namespace {

using engine::Vec3;

// A marker of the fixture's line at distance z; a "waitHammer" one watches
// an arm that lies across the line just past it and never moves away.
struct Mark {
    float z;
    const char* action = "roll";
};

// A small world the novice looks at: a camera rig behind a ball on a
// floor, and a line of markers ahead, the one at 24 m behind a wall box.
class EyeWorld : public BotLevel {
public:
    explicit EyeWorld(std::initializer_list<Mark> marks = {{6}, {12}, {24}, {30}}) {
        engine::Scene& scene = engine_.scene();
        level_ = scene.createGameObject("Level");
        engine::GameObject* markers = scene.createGameObject("BotPath", &level_->transform());
        for (const Mark& mark : marks) {
            engine::GameObject* marker = scene.createGameObject("Marker", &markers->transform());
            marker->transform().setPosition(Vec3(0, 0.45f, mark.z));
            auto* fields = marker->addComponent<BotMarker>();
            fields->action = mark.action;
            if (fields->action != "waitHammer") continue;
            fields->target = scene.createGameObject("Hammer");
            engine::GameObject* arm = scene.createGameObject("Arm", &fields->target->transform());
            arm->transform().setPosition(Vec3(0, 0.55f, mark.z + 1));
            arm->transform().setEulerAngles(Vec3(0, 90, 0));
            arm->transform().setLocalScale(Vec3(1, 1, 6));
        }
        // The wall hides the third marker (z 24) from the camera, not the
        // ones before it.
        wall_ = scene.createGameObject("Wall");
        engine::GameObject* wall = wall_;
        wall->transform().setPosition(Vec3(0, 1, 18));
        wall->addComponent<engine::BoxCollider>()->setSize(Vec3(8, 6, 1));
        engine::GameObject* floor = scene.createGameObject("Floor");
        floor->transform().setPosition(Vec3(0, -0.5f, 15));
        floor->addComponent<engine::BoxCollider>()->setSize(Vec3(8, 1, 40));

        ball_ = scene.createGameObject("Ball");
        ball_->transform().setPosition(Vec3(0, 0.45f, 0));
        ball_->addComponent<engine::SphereCollider>();
        body_ = ball_->addComponent<engine::Rigidbody>();
        rig_ = scene.createGameObject("CameraRoot");
        camera_ = scene.createGameObject("Camera3D", &rig_->transform());
        camera_->transform().setLocalPosition(Vec3(0, 1.5f, -3.5f));
        camera_->addComponent<engine::Camera>();
        engine_.runFrame(1.0f / 60);
    }

    const char* pattern() const override { return "Fixture"; }
    bool ready() const override { return true; }
    engine::GameObject* level() const override { return level_; }
    engine::Transform* ball() const override { return &ball_->transform(); }
    engine::Rigidbody* ballBody() const override { return body_; }
    float ballRadius() const override { return 0.5f; }
    engine::Transform* cameraRoot() const override { return &rig_->transform(); }
    engine::Transform* camera() const override { return &camera_->transform(); }
    Vec3 goal() const override { return Vec3(0, 0.45f, 36); }
    bool running() const override { return true; }
    Steering steering() const override { return {true, true, 1000, 3000}; }
    int passCount() const override { return 1; }
    void setPassCount(int) const override {}
    void setLives(int) const override {}
    int levelCount() const override { return 1; }

    void frame() { engine_.runFrame(1.0f / 60); }
    // Puts the ball, at rest, and the rig following it at z along the line.
    void placeBall(float z) {
        ball_->transform().setPosition(Vec3(0, 0.45f, z));
        body_->setVelocity(Vec3(0.0f));
        rig_->transform().setPosition(Vec3(0, 0.45f, z));
    }
    void takeTheWallAway() { wall_->transform().setPosition(Vec3(0, -30, 18)); }
    engine::Input& input() { return engine_.input(); }

private:
    engine::Engine engine_;
    engine::GameObject* level_ = nullptr;
    engine::GameObject* wall_ = nullptr;
    engine::GameObject* ball_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    engine::GameObject* rig_ = nullptr;
    engine::GameObject* camera_ = nullptr;
};

TEST(NoviceEye, NeverReadsAMarkerBehindAWall) {
    EyeWorld world;
    NoviceBot novice(7);
    ASSERT_TRUE(novice.begin(world));
    for (int frame = 0; frame < 120; ++frame) {
        novice.drive(world.input());
        world.frame();
    }
    // Markers 0 and 1 lie open before the wall; 2 is behind it, and 3 and
    // the goal lie past it, after the hidden one.
    EXPECT_EQ(novice.everSeen(), (std::set<size_t>{0, 1}));

    // Without the wall the same marker is in plain view.
    world.takeTheWallAway();
    for (int frame = 0; frame < 5; ++frame) {
        novice.drive(world.input());
        world.frame();
    }
    EXPECT_TRUE(novice.everSeen().count(2)) << "the wall alone hid marker 2";
}

// Held at an arm that never clears, then knocked past it to where the track
// ahead is hidden: the player goes on, and no longer drags the ball back to
// the arm it had been waiting at. (The fixture's ball has no controller: the
// strokes, as the hand meant them, tell which way the player wants to go.)
TEST(NoviceWait, AHazardTheBallWasKnockedPastIsNoLongerWaitedAt) {
    EyeWorld world({{6, "waitHammer"}, {9}, {12}, {24}, {30}});
    world.placeBall(5.5f);
    NoviceBot novice(7);
    ASSERT_TRUE(novice.begin(world));
    auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            novice.drive(world.input());
            world.frame();
        }
    };
    play(60);
    world.placeBall(12.5f);
    const size_t before = novice.drags().size();
    play(120);
    ASSERT_GT(novice.drags().size(), before) << "no stroke after the knock";
    for (size_t i = before; i < novice.drags().size(); ++i)
        EXPECT_GT(novice.drags()[i].y, 0) << "stroke " << i << " drags the ball back toward the arm";
}

// Held at an arm that never clears, with the next marker just past the
// waiting place: being near that marker is not getting past the arm. The
// player holds (no stroke forward) until the longest wait is over, then goes.
TEST(NoviceWait, AMarkerJustPastTheWaitingPlaceDoesNotEndTheWait) {
    EyeWorld world({{6, "waitHammer"}, {7}, {12}, {24}, {30}});
    world.placeBall(6.5f);
    NoviceBot novice(7);
    ASSERT_TRUE(novice.begin(world));
    auto forwardStrokesIn = [&](int frames) {
        const size_t before = novice.drags().size();
        for (int frame = 0; frame < frames; ++frame) {
            novice.drive(world.input());
            world.frame();
        }
        int forward = 0;
        for (size_t i = before; i < novice.drags().size(); ++i) forward += novice.drags()[i].y > 0;
        return forward;
    };
    EXPECT_EQ(forwardStrokesIn(10 * 60), 0) << "went on past an arm that never cleared";
    EXPECT_GT(forwardStrokesIn(12 * 60), 0) << "still held after the longest wait";
}

} // namespace
