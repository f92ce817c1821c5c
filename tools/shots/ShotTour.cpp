/*
 * Runs a fixed script of steps over the live game, taking pictures and pressing buttons on the
 * way. The constructor queues the steps in order, and feed(), called once a frame, works on the
 * one at next_: it waits for the step's state, lets it hold for a while, then acts and moves on.
 * Actions reach the game as queued mouse gestures, as steering by the bot while rolling_ is set,
 * or as direct changes to the record and the root. A failure_ set along the way ends the tour
 * through done().
 */
#include "ShotTour.h"

#include "core/Common.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/GameLoop.h"
#include "engine/ui/RectTransform.h"
#include "level/GameRootCtrl.h"
#include "sdk/NativeIntersititialAd.h"

namespace {

// A state the tour waits for that has not come by then never will.
constexpr double kGiveUpSeconds = 30;

// The pause panel stops game time: the tour keeps real time.
double now() { return engine::time().unscaledTime; }

// A panel already being destroyed counts as closed, so no step acts on one that is on its way out.
bool isOpen(const char* name) {
    engine::GameObject* panel = engine::scene().find(name);
    return panel && !panel->isDestroying();
}

// Looked up afresh on each call, since jumpToLevel() has the root rebuilt and a kept pointer could
// go stale. Callers must handle null.
GameRootCtrl* gameRoot() {
    engine::GameObject* root = GameTaye::GameRoot.get();
    return root ? root->getComponent<GameRootCtrl>() : nullptr;
}

// The panel alone is not enough: the root must also hold a current level, or there would be
// nothing to show or swipe on under the menu.
bool menuOverLevel() {
    GameRootCtrl* root = gameRoot();
    return isOpen("MainUIPanel(Clone)") && root && root->_curLevel;
}

bool playing() { return Common::Instance().isGame; }

} // namespace

// The steps capture this, so a copied or moved tour would still act on the old object.
ShotTour::ShotTour(engine::GameLoop& loop, std::filesystem::path outDir)
    : loop_(loop), outDir_(std::move(outDir)) {
    add("the main menu over level 1", menuOverLevel, 1.5, [this] { shoot("menu.png"); });
    add("the menu, to swipe on", menuOverLevel, 0, [this] { startRun(); });
    add("level 1's run to start", playing, 0, [this] { roll(); });
    add("the ball rolling", playing, 1.5, [this] { shoot("hud.png"); });
    add("the ball rolling on", playing, 3, [this] { shoot("level1.png"); });
    // The next frame: the picture above is taken once its frame has run.
    add("level 1 still in play", playing, 0, [this] {
        // Hands the input back to the mouse: while rolling_ is set, feed() calls drive() and never
        // rest(), also during the panel steps that follow.
        rolling_ = false;
        GameRootCtrl::SkipLevel();
    });
    add("the win panel", [] { return isOpen("GameWinUIPanel(Clone)"); }, 1.5, [this] {
        shoot("win.png");
        pressPanelButton("GameWinUIPanel(Clone)", "Btn_Close");
    });
    add("the menu after the win", menuOverLevel, 1, [this] { startRun(); });
    add("level 2's run to start", playing, 0.5, [this] { dieWithNoLives(); });
    add("the lose panel", [] { return isOpen("GameLoseUIPanel(Clone)"); }, 1.5, [this] {
        shoot("lose.png");
        pressPanelButton("GameLoseUIPanel(Clone)", "Btn_Close");
    });
    add("the menu after the loss", menuOverLevel, 0.5, [this] { jumpToLevel(25); });
    add("the menu over level 25", menuOverLevel, 1.5, [this] { startRun(); });
    add("level 25's run to start", playing, 0, [this] { roll(); });
    add("the ball rolling on level 25", playing, 3, [this] { shoot("level25.png"); });
    add("level 25 still in play", playing, 0, [this] {
        rolling_ = false;
        pressPanelButton("GameUIPanel", "Btn_pause");
    });
    const auto pauseOpen = [] { return isOpen("PauseUIPanel(Clone)"); };
    add("the pause panel", pauseOpen, 0.7, [this] { shoot("pause.png"); });
    add("the pause panel still up", pauseOpen, 0,
        [this] { pressPanelButton("PauseUIPanel(Clone)", "Window/Btn_returnMain"); });
    add("the menu after the pause", menuOverLevel, 1,
        [this] { pressPanelButton("MainUIPanel(Clone)", "Bnt_Pattern"); });
    const auto modesOpen = [] { return isOpen("PatternUIPanel(Clone)"); };
    add("the mode panel", modesOpen, 0.7, [this] { shoot("modes.png"); });
    add("the mode panel still up", modesOpen, 0, [this] { pressPanelButton("PatternUIPanel(Clone)", "But_Black/Close"); });
    add("the menu after the modes", menuOverLevel, 0.5,
        [this] { pressPanelButton("MainUIPanel(Clone)", "Root_Coin"); });
    add("the free-coins panel", [] { return isOpen("AddCoinUIPanel(Clone)"); }, 0.7,
        [this] { shoot("freecoins.png"); });
}

void ShotTour::add(std::string waitingFor, std::function<bool()> ready, double settleSeconds,
                   std::function<void()> act) {
    steps_.push_back({std::move(waitingFor), std::move(ready), settleSeconds, std::move(act)});
}

// The bot or its mouse gets the input before any early return, so a gesture under way goes on
// while the steps wait.
void ShotTour::feed(engine::Input& input) {
    if (rolling_)
        bot_.drive(input);
    else
        bot_.mouse().rest(input);
    if (done() || bot_.mouse().busy()) return;
    if (closeInterstitial()) return;

    const Step& step = steps_[next_];
    if (stepBegan_ < 0) stepBegan_ = now();
    if (!step.ready()) {
        // The state must hold without a break. With a settle time of 1.5, ready at 10.0 acts at
        // 11.5, but a lapse at 11.0 starts the count again.
        readySince_ = -1;
        if (now() - stepBegan_ > kGiveUpSeconds) failure_ = "gave up waiting for " + step.waitingFor;
        return;
    }
    if (readySince_ < 0) readySince_ = now();
    // A settle time of 0 passes in the same frame the state is first seen.
    if (now() - readySince_ < step.settleSeconds) return;
    step.act();
    ++next_;
    // Back to -1, which means not started, so the next step gets its own full waiting time.
    stepBegan_ = readySince_ = -1;
}

void ShotTour::shoot(const char* file) { loop_.captureThisFrame((outDir_ / file).string()); }

// The player's way: a short upward drag on the level under the menu.
void ShotTour::startRun() { bot_.mouse().swipe(); }

void ShotTour::roll() {
    if (bot_.begin(sky_))
        rolling_ = true;
    else
        failure_ = "the bot found no path to roll the ball along";
}

void ShotTour::pressPanelButton(const char* panel, const char* button) {
    engine::GameObject* open = engine::scene().find(panel);
    if (!open || !click(open->transform().find(button)))
        failure_ = std::string(panel) + " has no " + button + " to press";
}

bool ShotTour::click(engine::Transform* element) {
    auto* rect = element ? element->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    const engine::Vec4 r = rect->screenRect();
    // The rectangle is x, y, width, height: x 100 and width 40 give a click at 120.
    bot_.mouse().click({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    return true;
}

// The development stand-in of an interstitial ad covers the panel under it;
// a player closes it first.
bool ShotTour::closeInterstitial() {
    auto* ad = engine::scene().findObjectOfType<NativeIntersititialAd>();
    // True only when a click was queued; an ad without that button does not hold up the tour.
    return ad && !ad->isDestroying() && click(ad->transform().find("BtnClose"));
}

// The ball lands on the floor under the level that catches falls.
void ShotTour::dieWithNoLives() {
    // Set before the ball moves, so the fall already finds no lives left.
    PlayerDataMgr::Instance().Hp_Sky = 0;
    GameRootCtrl* root = gameRoot();
    if (!root || !root->_playerBall || !root->_deadCollider) {
        failure_ = "the Sky root has no ball or dead floor";
        return;
    }
    root->_playerBall->setPosition(root->_deadCollider->position());
}

// As after a shop visit: the record moves on and the root is built again
// from it, its chain starting at that level.
void ShotTour::jumpToLevel(int level) {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.Gamepass_Sky = level;
    record.SaveGame_Data();
    GameMode::RebuildGameRoot(GameMode::Sky);
}
