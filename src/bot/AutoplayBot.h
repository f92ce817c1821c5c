#pragma once

#include "bot/BotLevel.h"
#include "bot/BotMouse.h"
#include "bot/BotPath.h"
#include "bot/BotPlayer.h"
#include "engine/math/Math.h"

namespace engine {
class Input;
class Rigidbody;
class Transform;
} // namespace engine

// Plays the current level the way a player does: it looks at the ball and
// the level's path markers and answers with this frame's mouse (button and
// pointer motion). It never touches the ball, the camera or the level.
class AutoplayBot : public BotPlayer {
public:
    bool begin(const BotLevel& level) override;
    // After a respawn: find the ball's place on the line again.
    void respawned() override;
    void drive(engine::Input& input) override;
    BotMouse& mouse() override { return mouse_; }
    float pathLength() const override { return path_.length(); }
    const BotPath& path() const { return path_; }

private:
    engine::Vec3 ballPosition() const;
    void follow(engine::Vec3 p);
    // The velocity the ball should have now, by the marker ahead.
    engine::Vec3 wantedVelocity(engine::Vec3 p, engine::Vec3 v);
    engine::Vec3 holdAt(engine::Vec3 point, engine::Vec3 p, engine::Vec3 carry = engine::Vec3(0.0f)) const;
    // The fastest the ball may roll now and still stop at the next marker
    // it has to wait at.
    float stoppingSpeed(engine::Vec3 p) const;
    bool platformAt(const BotPath::Point& marker, bool atEnd) const;
    bool hammerClear(const BotPath::Point& marker, engine::Vec3 p) const;
    // How fast the ground under the ball moves: a turning drum's top.
    engine::Vec3 surfaceVelocity(float radius) const;
    // The drag that turns the ball's spin toward rolling at `velocity`.
    engine::Vec2 groundDrag(engine::Vec3 velocity, const BotLevel::Steering& steering) const;
    // The drag whose air push moves the ball toward `velocity`.
    engine::Vec2 airDrag(engine::Vec3 velocity, const BotLevel::Steering& steering) const;

    BotPath path_;
    BotMouse mouse_;
    engine::Transform* ball_ = nullptr;
    engine::Transform* cameraRoot_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    const BotLevel* level_ = nullptr;
    size_t segment_ = 0; // the ball is on the line from marker segment_ to segment_ + 1
    size_t cleared_ = 0; // markers up to here need no more waiting
    float waited_ = 0;   // seconds held at the current waiting marker
    engine::Vec3 platformLast_{0.0f};
    engine::Vec3 platformVelocity_{0.0f};
};
