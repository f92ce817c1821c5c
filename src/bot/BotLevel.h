#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

// What the bots and their run loop read of the mode being played: its
// current level, its ball and camera, the goal, and the few entries of the
// player record a plan moves. Nothing here steers; the bots answer with the
// mouse only.
//
// How a mode plugs in:
//  1. Derive a class from BotLevel in a file of its own (WaterBotLevel.cpp,
//     say), reading the mode's game root (GameTaye::GameRoot), its level
//     controller, its ball controller and its play-state record. Every call
//     looks afresh: mode switches and the shops rebuild the root.
//  2. Give its factory to the mode's line in the table of BotModes.cpp.
//     Until a line has a factory, a plan for that mode is refused as not
//     yet playable.
// The run loop, the plan, the report and the bots then play it unchanged.
class BotLevel {
public:
    virtual ~BotLevel() = default;

    // The mode's name in GameTaye::GamePattern ("Game_Sky").
    virtual const char* pattern() const = 0;
    // The mode's root, its current level, the ball and the camera all exist.
    virtual bool ready() const = 0;
    // The root object of the level in play (it holds "BotPath").
    virtual engine::GameObject* level() const = 0;
    // The physical ball, its rigid body and its radius.
    virtual engine::Transform* ball() const = 0;
    virtual engine::Rigidbody* ballBody() const = 0;
    virtual float ballRadius() const = 0;
    // The camera rig the drags are read against, and the camera in it.
    virtual engine::Transform* cameraRoot() const = 0;
    virtual engine::Transform* camera() const = 0;
    // Where the level is won, at the height of the ball's centre.
    virtual engine::Vec3 goal() const = 0;
    // A run is in progress (the mode's isGame).
    virtual bool running() const = 0;

    // How drags reach the ball right now.
    struct Steering {
        bool steerable = false;  // drags are read (not in a sprint tube)
        bool grounded = true;    // on the ground drags roll, in the air they push
        float torquePerUnit = 0; // torque per unit of pointer axis on the ground
        float forcePerUnit = 0;  // force per unit of pointer axis in the air
    };
    virtual Steering steering() const = 0;

    // The record's pass count of the mode, and its extra lives.
    virtual int passCount() const = 0;
    virtual void setPassCount(int pass) const = 0;
    virtual void setLives(int lives) const = 0;
    // How many levels the mode has.
    virtual int levelCount() const = 0;
    // The level number (1-based) a pass count plays.
    int levelOf(int pass) const;
};

// The modes a plan may name ("sky", "water", "pixel").
class BotModes {
public:
    BotModes() = delete;

    // The view of a mode, or nothing with the reason in error: a name that is
    // no mode, or a mode the bot cannot play yet.
    static std::unique_ptr<BotLevel> make(std::string_view mode, std::string& error);
    // The mode's number of levels; 0 for a name that is no mode.
    static int levelCount(std::string_view mode);
};
