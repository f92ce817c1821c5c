#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bot/BotLevel.h"
#include "bot/BotPlayer.h"
#include "bot/AutoplayPlan.h"
#include "bot/AutoplayReport.h"
#include "core/event_handler.h"
#include "engine/core/Object.h"

namespace engine {
class Input;
}
class KeyPickup;
class NoviceBot;

// A level counts as lost once its run has lasted longer than
// baseSeconds + (length of its bot path) / metresPerSecond of game time.
struct AutoplayLimits {
    double baseSeconds = 30;
    double metresPerSecond = 4;
};

// Plays the planned levels one after the other, from the game's start-up on:
// starts each run with the main menu's drag, lets the bot steer, counts
// deaths, coins, keys and strokes, passes the win panel with a click on its
// close button (or its video button, when the plan asks), and stops at a
// panel that does not answer or at the end of the plan.
//
// The expert plays the levels as one chain, with the lives it gathers, and
// stops at the first level lost. The novice plays each level once per seed,
// each time from the level's gate with the lives of a fresh record (none:
// its checkpoints give them); a lost level (out of lives, or out of
// patience, when it leaves by the pause panel) does not end the plan.
// Fed once a frame with the frame's input.
class AutoplayRun {
public:
    // Call once the first scene exists, before the game root is built: the
    // record's pass count of the plan's mode is moved to its first level.
    // The plan's mode must be playable (AutoplayPlan::parse sees to it).
    explicit AutoplayRun(AutoplayPlan plan, AutoplayLimits limits = {});
    ~AutoplayRun();
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    void feed(engine::Input& input);
    bool done() const { return stage_ == Stage::Done; }
    // Ends the level in play, if any, as not won (the program is stopping).
    void finish();

    const std::vector<LevelResult>& results() const { return results_; }
    // Every planned level was played and won, and left through its win panel.
    bool allWon() const;
    // A menu or panel did not answer, and the plan stopped there.
    bool stuck() const { return stuck_; }

private:
    enum class Stage { Loading, Starting, Playing, Winning, Leaving, Done };

    void onWin(const std::string& event_name, const EventData& udata);
    void onDeath(const std::string& event_name, const EventData& udata);
    void beginLevel();
    void startRun(engine::Input& input);
    void play(engine::Input& input);
    void passWinPanels(engine::Input& input);
    // The novice's lost level: back to the main menu as a player goes.
    void leaveLostLevel(engine::Input& input);
    // The novice's next level and seed, from the level's gate.
    void resetForNext();
    bool novice() const { return plan_.skill == AutoplayPlan::Skill::Novice; }
    // Clicks the middle of the named button of the panel; false when the
    // button is not there.
    bool clickButton(engine::GameObject& panel, const char* button);
    void pressOnWinPanel(engine::GameObject& win, const char* button);
    // An interstitial ad over the screen is closed with its own button, as
    // a player does; false when there is none.
    bool closeAdInTheWay();
    void endLevel(bool won);
    // The level in play is lost, for a reason the console hears.
    void lose(const std::string& why);
    // The win flow did not answer: the plan stops there.
    void stuck(const std::string& what);
    bool morePlanned() const;

    AutoplayPlan plan_;
    AutoplayLimits limits_;
    std::unique_ptr<BotLevel> level_;
    std::unique_ptr<BotPlayer> player_;
    NoviceBot* novice_ = nullptr; // player_, when the plan is the novice's
    Stage stage_ = Stage::Loading;
    std::vector<LevelResult> results_;
    LevelResult current_;
    std::vector<engine::Ref<KeyPickup>> keys_;
    int moneyAtStart_ = 0;
    double startedAt_ = 0;  // game time the run began
    double boundSeconds_ = 0;
    double waitUntil_ = 0;  // game time before which the stage holds still
    double stageSince_ = 0; // game time the stage began
    double clickedAt_ = 0;  // game time of the last click on the win panel
    bool won_ = false;      // "gameWin" was raised during the run
    bool respawned_ = false;
    bool stuck_ = false; // a menu or panel did not answer
    // The SDK's ad rules count wall-clock seconds, and the bot plays faster
    // than real time: while it plays, the SDK's clock is the game's own, so
    // a plan gives the same report on any machine.
    std::int64_t clockZero_;
    int winClicks_ = 0; // clicks on the win panel for this level
    int swipes_ = 0;    // swipes on the menu for this run
    int strokesAtStart_ = 0;
    // On the way out of a lost level: the lose panel's close, the HUD's
    // pause and the pause panel's return were pressed.
    bool losePressed_ = false;
    bool pausePressed_ = false;
    bool returnPressed_ = false;
};
