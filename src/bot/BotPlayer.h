#pragma once

namespace engine {
class Input;
}
class BotLevel;
class BotMouse;

// A bot that plays one level at a time with the mouse: the expert, who
// follows the level's path markers perfectly, or the novice, who plays with
// a person's eye and hand.
class BotPlayer {
public:
    virtual ~BotPlayer() = default;
    // Takes the mode's current level; false when the level or the ball is
    // not there yet, or the level has no markers. The view outlives the bot.
    virtual bool begin(const BotLevel& level) = 0;
    // After a respawn.
    virtual void respawned() = 0;
    // One frame of input.
    virtual void drive(engine::Input& input) = 0;
    // The mouse, for the menu and panel clicks between levels.
    virtual BotMouse& mouse() = 0;
    // Length of the level's line, from the first marker to the goal.
    virtual float pathLength() const = 0;
};
