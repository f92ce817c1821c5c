#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bot/AutoplayBot.h"
#include "bot/SkyBotLevel.h"

namespace engine {
class GameLoop;
class Input;
class Transform;
} // namespace engine

// Walks the game from its start-up through the states worth a picture and
// has the loop write a PNG of each: the menu, the HUD, level 1 in play, the
// win panel, the lose panel, level 25, the pause panel, the mode panel and
// the free-coins panel. Runs are started and played
// through engine::Input as a player does (the autoplay bot's mouse); the
// win comes from the ball dropped on the goal, the loss from the ball
// dropped on the dead floor with no lives left.
class ShotTour {
public:
    ShotTour(engine::GameLoop& loop, std::filesystem::path outDir);

    // Fed once a frame with the frame's input.
    void feed(engine::Input& input);
    bool done() const { return next_ == steps_.size() || !failure_.empty(); }
    // Why the tour stopped early; empty when it did not.
    const std::string& failure() const { return failure_; }

private:
    struct Step {
        std::string waitingFor;      // named in the failure when it never comes
        std::function<bool()> ready; // the game is in the state the step needs
        double settleSeconds;        // then held that long before acting
        std::function<void()> act;
    };

    void add(std::string waitingFor, std::function<bool()> ready, double settleSeconds, std::function<void()> act);
    void shoot(const char* file);
    void startRun();
    void roll();
    void pressPanelButton(const char* panel, const char* button);
    // Queues a click on the element's centre; false when it is no UI element.
    bool click(engine::Transform* element);
    bool closeInterstitial();
    void dieWithNoLives();
    void jumpToLevel(int level);

    engine::GameLoop& loop_;
    std::filesystem::path outDir_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    double stepBegan_ = -1; // game time the current step began waiting
    double readySince_ = -1;
    SkyBotLevel sky_;
    AutoplayBot bot_;
    bool rolling_ = false; // the bot steers the ball
    std::string failure_;
};
