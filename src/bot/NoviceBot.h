#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "bot/BotLevel.h"
#include "bot/BotMouse.h"
#include "bot/BotPath.h"
#include "bot/BotPlayer.h"
#include "engine/math/Math.h"

// Plays a level as a casual mouse player does (the limits are those of
// NoviceLimits.h): it sees the ball and the path markers the camera shows
// (NoviceEye), answers what it saw a reaction time ago, and steers by
// separate drag strokes, each planned from that sight and made with a
// hand's error in length and direction; what a stroke does it learns by
// watching the ball after each one. It heads for the furthest marker
// it sees ahead, slows for the bends and hazards it sees, waits at a
// hammer or a moving platform until it looks clear, and never skips. The
// same seed plays the same way.
class NoviceBot : public BotPlayer {
public:
    explicit NoviceBot(std::uint32_t seed);

    bool begin(const BotLevel& level) override;
    void respawned() override;
    void drive(engine::Input& input) override;
    BotMouse& mouse() override { return mouse_; }
    float pathLength() const override { return path_.length(); }

    // Every marker the eye has reported since begin().
    const std::set<size_t>& everSeen() const { return everSeen_; }
    // The strokes made since begin(), as the hand meant them, in pixels.
    const std::vector<engine::Vec2>& drags() const { return drags_; }

private:
    static constexpr size_t kUnknown = std::numeric_limits<size_t>::max();

    // One look at the screen.
    struct Sight {
        double time = 0;
        engine::Vec3 ball{0.0f};
        engine::Vec3 velocity{0.0f};
        engine::Vec3 right{1, 0, 0};   // the rig's flat right
        engine::Vec3 forward{0, 0, 1}; // the rig's flat forward
        BotLevel::Steering steering;
        std::vector<size_t> markers;
        // Per hazard marker seen: it looks clear to go; for a platform
        // ridden, where its deck is and how it moves.
        std::vector<bool> clear;
        std::vector<engine::Vec3> deck;
        std::vector<engine::Vec3> deckVelocity;
    };
    struct Stroke {
        engine::Vec2 motion{0.0f}; // pixels, the whole stroke
        int frames = 1;
        int done = 0; // frames of it made
    };

    Sight look();
    bool hazardClear(size_t marker, engine::Vec3 ball);
    // The velocity that keeps the ball at a point (moving with `carry`).
    static engine::Vec3 hold(engine::Vec3 point, engine::Vec3 ball, engine::Vec3 carry);
    // The velocity the player wants, from what was seen.
    engine::Vec3 wanted(const Sight& seen);
    // Plans the stroke toward a change of velocity; false when the change
    // is too small to bother.
    bool plan(const Sight& seen, engine::Vec3 change, float axisScale);
    // After a stroke: how much it did, against what was meant.
    void learn(const Sight& now);
    float unit(); // uniform in [-1, 1]

    const BotLevel* level_ = nullptr;
    BotPath path_;
    BotMouse mouse_;
    std::mt19937 random_;
    std::deque<Sight> sights_;
    std::optional<Stroke> stroke_;
    double strokeBegan_ = -1e9;
    double released_ = -1e9;
    float ramp_ = 0; // how far the ball's drag ramp is up, as the hand feels it
    // What the player has learned a stroke does, against the rule of thumb
    // it started with, and the stroke being judged to learn it.
    // Pulls toward oneself brake the ball hard: they are learned apart.
    float feel_[2] = {1, 1}; // pushes, pulls
    struct Judged {
        int kind = 0; // 0 a push, 1 a pull
        engine::Vec3 direction{0.0f}; // on the ground, world space
        float meant = 0;              // m/s along it
        engine::Vec3 before{0.0f};    // velocity seen as it began
        bool grounded = true;
    };
    std::optional<Judged> judged_;
    double judgeAt_ = 0;
    size_t reached_ = kUnknown; // the last marker passed
    size_t cleared_ = kUnknown; // the last hazard marker judged clear
    size_t holding_ = kUnknown; // the hazard marker the ball waits at
    double waitingSince_ = 0;
    std::optional<engine::Vec3> aim_; // where the track was last seen going
    engine::Vec3 aimForward_{0, 0, 1}; // and its direction there
    std::vector<float> armDistance_;  // per marker: the arm's distance at the last look
    std::vector<engine::Vec3> deckLast_; // per marker: where its deck was at the last look
    std::set<size_t> everSeen_;
    std::vector<engine::Vec2> drags_;
};
