#include "bot/AutoplayRun.h"

#include <algorithm>
#include <cstdio>

#include "bot/AutoplayBot.h"
#include "bot/BotMouse.h"
#include "bot/NoviceBot.h"
#include "bot/NoviceLimits.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "objects/KeyPickup.h"
#include "sdk/NativeIntersititialAd.h"
#include "sdk/QzClock.h"

namespace {

// After the hand-over the ball finishes its start-up (half a second) and
// settles at the gate before the first run.
constexpr double kSettleSeconds = 1;
// Swipes on the menu that may fail (a panel in the way) before the run
// counts as lost.
constexpr int kSwipeTries = 3;
// Game time a menu or panel gets to show up or to answer a click.
constexpr int kPanelSeconds = 10;
// Game time the start-up or a rebuilt root gets to show the next level.
constexpr int kLoadSeconds = 30;
// Game time a video gets to pay out before the bot closes the panel itself.
constexpr double kVideoSeconds = 2;

double now() { return engine::time().time; }

std::int64_t millisecondsOfPlay() { return static_cast<std::int64_t>(engine::time().unscaledTime * 1000); }

engine::GameObject* panel(const char* name) { return engine::scene().find(name); }

} // namespace

AutoplayRun::AutoplayRun(AutoplayPlan plan, AutoplayLimits limits)
    : plan_(std::move(plan)), limits_(limits), clockZero_(QzClock::nowMilliseconds() - millisecondsOfPlay()) {
    QzClock::set(clockZero_ + millisecondsOfPlay());
    std::string error;
    level_ = BotModes::make(plan_.mode, error);
    if (!level_) {
        std::fprintf(stderr, "rollway: autoplay: %s\n", error.c_str());
        stage_ = Stage::Done;
        stuck_ = true;
        return;
    }
    player_ = std::make_unique<AutoplayBot>();
    level_->setPassCount(plan_.first);
    if (novice()) level_->setLives(0);
    PlayerDataMgr::Instance().SaveGame_Data();
    // The bot knows the mode it will switch to, as a player with the mode
    // panel open does: its levels are made ahead.
    if (level_->pattern() != std::string_view(GameMode::Sky)) GameMode::PrepareSwitch({level_->pattern()});
    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(EventName::gameWin, event_handler(this, &AutoplayRun::onWin));
    bus.AddListener(EventName::ballDie, event_handler(this, &AutoplayRun::onDeath));
}

AutoplayRun::~AutoplayRun() {
    QzClock::useSystemClock();
    if (!engine::Engine::exists()) return;
    if (auto* bus = engine::scene().findObjectOfType<EventMgr>(true)) {
        bus->RemoveListener(EventName::gameWin, event_handler(this, &AutoplayRun::onWin));
        bus->RemoveListener(EventName::ballDie, event_handler(this, &AutoplayRun::onDeath));
    }
}

bool AutoplayRun::morePlanned() const { return results_.size() < static_cast<size_t>(plan_.runs()); }

bool AutoplayRun::allWon() const {
    return !stuck_ && !morePlanned() &&
           std::all_of(results_.begin(), results_.end(), [](const LevelResult& r) { return r.won; });
}

void AutoplayRun::onWin(const std::string&, const EventData&) {
    if (stage_ != Stage::Playing || won_) return;
    won_ = true;
    current_.game_time_s = now() - startedAt_;
}

void AutoplayRun::onDeath(const std::string&, const EventData&) {
    if (stage_ != Stage::Playing) return;
    ++current_.deaths;
    respawned_ = true;
}

void AutoplayRun::feed(engine::Input& input) {
    QzClock::set(clockZero_ + millisecondsOfPlay());
    switch (stage_) {
    case Stage::Loading: {
        player_->mouse().rest(input);
        // The start-up builds the Sky root; another mode is switched to.
        if (GameTaye::GameRoot && GameTaye::GamePattern != level_->pattern()) {
            GameMode::SwitchMode(level_->pattern());
            GameMode::PrepareSwitch({});
        }
        if (!level_->ready()) {
            // A broken scene, root or level must fail the run, not hang it.
            if (now() - stageSince_ > kLoadSeconds)
                stuck("the level did not appear within " + std::to_string(kLoadSeconds) + " s (loading)");
            return;
        }
        if (waitUntil_ == 0) waitUntil_ = now() + kSettleSeconds;
        if (now() >= waitUntil_) beginLevel();
        return;
    }
    case Stage::Starting:
        startRun(input);
        return;
    case Stage::Playing:
        play(input);
        return;
    case Stage::Winning:
        passWinPanels(input);
        return;
    case Stage::Leaving:
        leaveLostLevel(input);
        return;
    case Stage::Done:
        player_->mouse().rest(input);
        engine::app().quitRequested = true;
        return;
    }
}

void AutoplayRun::beginLevel() {
    current_ = LevelResult{};
    current_.mode = plan_.mode;
    current_.level = level_->levelOf(level_->passCount());
    if (novice()) {
        current_.seed = static_cast<int>(results_.size()) % plan_.seeds + 1;
        // A seed of its own for each level, so that levels do not share
        // their players' luck.
        auto made = std::make_unique<NoviceBot>(static_cast<std::uint32_t>(current_.level) * 1000003u +
                                                static_cast<std::uint32_t>(current_.seed));
        novice_ = made.get();
        player_ = std::move(made);
    }
    keys_.clear();
    for (KeyPickup* key : level_->level()->getComponentsInChildren<KeyPickup>(true)) keys_.emplace_back(key);
    moneyAtStart_ = PlayerDataMgr::Instance().Money;
    won_ = false;
    respawned_ = false;
    swipes_ = 0;
    strokesAtStart_ = player_->mouse().strokes();
    if (!player_->begin(*level_)) {
        lose("the level has no bot path markers");
        return;
    }
    boundSeconds_ = novice() ? novice::patience.value
                             : limits_.baseSeconds + player_->pathLength() / limits_.metresPerSecond;
    stage_ = Stage::Starting;
    stageSince_ = now();
}

void AutoplayRun::startRun(engine::Input& input) {
    if (level_->running()) {
        stage_ = Stage::Playing;
        startedAt_ = now();
        player_->drive(input);
        return;
    }
    if (!player_->mouse().busy()) {
        if (swipes_ == kSwipeTries) {
            lose(std::to_string(kSwipeTries) + " swipes on the main menu did not start the run");
        } else if (now() - stageSince_ > kPanelSeconds) {
            lose("the main menu did not start the run within " + std::to_string(kPanelSeconds) + " s");
        } else if (!closeAdInTheWay() && panel("MainUIPanel(Clone)")) {
            ++swipes_;
            player_->mouse().swipe();
        }
    }
    player_->mouse().rest(input);
}

bool AutoplayRun::closeAdInTheWay() {
    auto* ad = engine::scene().findObjectOfType<NativeIntersititialAd>();
    if (!ad) return false;
    clickButton(ad->gameObject(), "BtnClose");
    return true;
}

void AutoplayRun::play(engine::Input& input) {
    if (won_) {
        endLevel(current_.game_time_s <= boundSeconds_);
        player_->mouse().rest(input);
        return;
    }
    current_.game_time_s = now() - startedAt_;
    // Out of lives (the lose panel is up), or out of time.
    if (!level_->running() || current_.game_time_s > boundSeconds_) {
        endLevel(false);
        player_->mouse().rest(input);
        return;
    }
    if (respawned_) {
        player_->respawned();
        respawned_ = false;
    }
    player_->drive(input);
}

void AutoplayRun::endLevel(bool won) {
    current_.won = won;
    current_.coins = (PlayerDataMgr::Instance().Money - moneyAtStart_) / 10;
    current_.keys = static_cast<int>(
        std::count_if(keys_.begin(), keys_.end(), [](const engine::Ref<KeyPickup>& key) { return !key || key->isEat; }));
    current_.strokes = player_->mouse().strokes() - strokesAtStart_;
    if (novice_) current_.drags = novice_->drags();
    results_.push_back(current_);
    std::printf("%s\n", AutoplayReport::line(current_).c_str());
    std::fflush(stdout);
    // A won level is left through its win panel, even the plan's last.
    if (won)
        stage_ = Stage::Winning;
    else
        stage_ = novice() && morePlanned() ? Stage::Leaving : Stage::Done;
    stageSince_ = now();
    winClicks_ = 0;
    losePressed_ = pausePressed_ = returnPressed_ = false;
    chestClicks_ = 0;
}

void AutoplayRun::lose(const std::string& why) {
    std::fprintf(stderr, "rollway: autoplay: level %d: %s\n", current_.level, why.c_str());
    endLevel(false);
}

void AutoplayRun::stuck(const std::string& what) {
    std::fprintf(stderr, "rollway: autoplay: after level %d: %s\n", current_.level, what.c_str());
    stuck_ = true;
    stage_ = Stage::Done;
}

bool AutoplayRun::clickButton(engine::GameObject& panel, const char* button) {
    engine::Transform* found = panel.transform().find(button);
    if (!found || !found->gameObject().activeInHierarchy()) return false;
    const auto* rect = found->gameObject().getComponent<engine::RectTransform>();
    if (!rect) return false;
    const engine::Vec4 r = rect->screenRect();
    player_->mouse().click({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    return true;
}

void AutoplayRun::pressOnWinPanel(engine::GameObject& win, const char* button) {
    if (!clickButton(win, button)) {
        stuck(std::string("the win panel shows no ") + button);
        return;
    }
    clickedAt_ = now();
    ++winClicks_;
}

// Three keys won the chest: three chests (the first three), then, once the
// coins are counted, its close button, which leads on to the win panel.
void AutoplayRun::passChest(engine::GameObject& chest) {
    if (chestClicks_ < 3) {
        if (!clickButton(chest, ("Root_box/Box_" + std::to_string(chestClicks_)).c_str())) {
            stuck("the chest panel shows no chest " + std::to_string(chestClicks_));
            return;
        }
        ++chestClicks_;
        clickedAt_ = now();
    } else if (chestClicks_ == 3 && clickButton(chest, "Btn_close")) {
        ++chestClicks_;
        clickedAt_ = now();
    } else if (now() - clickedAt_ > kPanelSeconds) {
        stuck("the chest panel does not close");
    }
}

void AutoplayRun::passWinPanels(engine::Input& input) {
    player_->mouse().rest(input);
    if (player_->mouse().busy() || closeAdInTheWay()) return;
    if (!level_->ready()) return;
    if (engine::GameObject* chest = panel("OpenBoxUIPanel(Clone)")) {
        passChest(*chest);
        return;
    }
    if (engine::GameObject* win = panel("GameWinUIPanel(Clone)")) {
        // First the video (when asked) or the close button; when a video has
        // had its time and the panel is still up, the close button.
        if (winClicks_ == 0)
            pressOnWinPanel(*win, plan_.video ? "Btn_VideoGet" : "Btn_Close");
        // A paid video closes the panel itself and hides its buttons; after
        // one that failed the close button is still there.
        else if (plan_.video && winClicks_ == 1 && now() - clickedAt_ > kVideoSeconds &&
                 clickButton(*win, "Btn_Close")) {
            clickedAt_ = now();
            ++winClicks_;
        } else if (now() - clickedAt_ > kPanelSeconds)
            stuck("the win panel does not close");
        return;
    }
    if (winClicks_ > 0) {
        // The coins fly to the counter, then the main menu opens.
        if (!panel("MainUIPanel(Clone)")) {
            if (now() - clickedAt_ > kPanelSeconds) stuck("no main menu after the win panel");
        } else if (morePlanned()) {
            if (novice()) {
                resetForNext();
            } else {
                // Let the menu settle first: in Water and Pixel its first
                // frame rebuilds the level.
                stage_ = Stage::Loading;
                stageSince_ = now();
                waitUntil_ = 0;
            }
        } else {
            stage_ = Stage::Done;
        }
        return;
    }
    // The ball and camera fly to the next gate, then the win panel opens.
    if (now() - stageSince_ > kPanelSeconds) stuck("no win panel after the win");
}

void AutoplayRun::finish() {
    if (stage_ != Stage::Playing && stage_ != Stage::Starting) return;
    current_.game_time_s = now() - startedAt_;
    endLevel(false);
}

void AutoplayRun::leaveLostLevel(engine::Input& input) {
    player_->mouse().rest(input);
    if (player_->mouse().busy() || closeAdInTheWay()) return;
    // A stroke pressed in the frame the ball died lands on the lose panel
    // as it opens, and may open its free-coins panel, which hides the lose
    // panel: back to it, as a player does.
    if (engine::GameObject* coins = panel("AddCoinUIPanel(Clone)")) {
        if (now() - stageSince_ > kPanelSeconds) stuck("the free coins panel does not close");
        else if (!clickButton(*coins, "Btn_close")) stuck("the free coins panel shows no Btn_close");
        return;
    }
    if (engine::GameObject* lose = panel("GameLoseUIPanel(Clone)")) {
        if (!losePressed_ && !clickButton(*lose, "Btn_Close")) stuck("the lose panel shows no Btn_Close");
        losePressed_ = true;
        if (now() - stageSince_ > kPanelSeconds) stuck("the lose panel does not close");
        return;
    }
    // Out of patience in a run: pause, then back to the menu.
    if (engine::GameObject* pause = panel("PauseUIPanel(Clone)")) {
        if (!returnPressed_ && !clickButton(*pause, "Window/Btn_returnMain"))
            stuck("the pause panel shows no Btn_returnMain");
        returnPressed_ = true;
        return;
    }
    if (level_->running()) {
        if (pausePressed_) return;
        engine::GameObject* hud = panel("GameUIPanel");
        if (!hud || !clickButton(*hud, "Btn_pause")) stuck("the HUD shows no Btn_pause");
        pausePressed_ = true;
        return;
    }
    if (panel("MainUIPanel(Clone)")) {
        resetForNext();
        return;
    }
    if (now() - stageSince_ > kPanelSeconds) stuck("no main menu after the lost level");
}

void AutoplayRun::resetForNext() {
    const int index = static_cast<int>(results_.size());
    level_->setPassCount(plan_.first + index / plan_.seeds);
    level_->setLives(0);
    PlayerDataMgr::Instance().SaveGame_Data();
    GameMode::RebuildGameRoot(level_->pattern());
    stage_ = Stage::Loading;
    stageSince_ = now();
    waitUntil_ = 0;
}
