#include "bot/AutoplayRun.h"

#include <algorithm>
#include <cstdio>

#include "core/Common.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "level/GameRootCtrl.h"
#include "objects/Key.h"

namespace {

// After the hand-over the ball finishes its start-up (half a second) and
// settles at the gate before the first run.
constexpr double kSettleSeconds = 1;
// Swipes on the menu that may fail (a panel in the way) before the bot
// starts the run the menu's way itself.
constexpr int kSwipeTries = 3;

double now() { return engine::time().time; }

engine::GameObject* panel(const char* name) { return engine::scene().find(name); }

} // namespace

AutoplayRun::AutoplayRun(AutoplayPlan plan, AutoplayLimits limits) : plan_(std::move(plan)), limits_(limits) {
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.Gamepass_Sky = plan_.first;
    record.SaveGame_Data();
    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(EventName::gameWin, event_handler(this, &AutoplayRun::onWin));
    bus.AddListener(EventName::ballDie, event_handler(this, &AutoplayRun::onDeath));
}

AutoplayRun::~AutoplayRun() {
    if (!engine::Engine::exists()) return;
    if (auto* bus = engine::scene().findObjectOfType<EventMgr>(true)) {
        bus->RemoveListener(EventName::gameWin, event_handler(this, &AutoplayRun::onWin));
        bus->RemoveListener(EventName::ballDie, event_handler(this, &AutoplayRun::onDeath));
    }
}

bool AutoplayRun::allWon() const {
    const size_t planned = static_cast<size_t>(plan_.last - plan_.first + 1);
    return results_.size() == planned &&
           std::all_of(results_.begin(), results_.end(), [](const LevelResult& r) { return r.won; });
}

GameRootCtrl* AutoplayRun::gameRoot() const {
    engine::GameObject* root = GameTaye::GameRoot.get();
    return root ? root->getComponent<GameRootCtrl>() : nullptr;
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
    switch (stage_) {
    case Stage::Loading: {
        bot_.mouse().rest(input);
        GameRootCtrl* root = gameRoot();
        if (!root || !root->_curLevel) return;
        if (waitUntil_ == 0) waitUntil_ = now() + kSettleSeconds;
        if (now() >= waitUntil_) beginLevel(*root);
        return;
    }
    case Stage::Starting:
        if (Common::Instance().isGame) {
            stage_ = Stage::Playing;
            startedAt_ = now();
            bot_.drive(input);
        } else if (bot_.mouse().busy()) {
            bot_.mouse().rest(input);
        } else {
            startRun();
            bot_.mouse().rest(input);
        }
        return;
    case Stage::Playing:
        play(input);
        return;
    case Stage::Winning:
        passWinPanels(input);
        return;
    case Stage::Done:
        bot_.mouse().rest(input);
        engine::app().quitRequested = true;
        return;
    }
}

void AutoplayRun::beginLevel(GameRootCtrl& root) {
    const int levels = Common::Instance().maxLevelNum;
    const int pass = PlayerDataMgr::Instance().Gamepass_Sky;
    current_ = LevelResult{plan_.mode, ((pass - 1) % levels + levels) % levels + 1};
    keys_.clear();
    for (Key* key : root._curLevel->getComponentsInChildren<Key>(true)) keys_.emplace_back(key);
    moneyAtStart_ = PlayerDataMgr::Instance().Money;
    won_ = false;
    respawned_ = false;
    closeClicked_ = false;
    swipes_ = 0;
    if (!bot_.begin(root)) {
        std::fprintf(stderr, "rollway: autoplay: level %d has no bot path markers\n", current_.level);
        endLevel(false);
        return;
    }
    boundSeconds_ = limits_.baseSeconds + bot_.path().length() / limits_.metresPerSecond;
    startRun();
}

void AutoplayRun::startRun() {
    if (panel("MainUIPanel(Clone)") && swipes_ < kSwipeTries) {
        ++swipes_;
        bot_.mouse().swipe();
        stage_ = Stage::Starting;
        return;
    }
    // No main menu yet: start the run as it does, and switch play on as its
    // HUD does.
    EventMgr::Instance().Emit(EventName::addLevelReset);
    Common::Instance().isGame = true;
    stage_ = Stage::Playing;
    startedAt_ = now();
}

void AutoplayRun::play(engine::Input& input) {
    if (won_) {
        endLevel(current_.game_time_s <= boundSeconds_);
        bot_.mouse().rest(input);
        return;
    }
    current_.game_time_s = now() - startedAt_;
    // Out of lives (the lose panel is up), or out of time.
    if (!Common::Instance().isGame || current_.game_time_s > boundSeconds_) {
        endLevel(false);
        bot_.mouse().rest(input);
        return;
    }
    if (respawned_) {
        bot_.respawned();
        respawned_ = false;
    }
    bot_.drive(input);
}

void AutoplayRun::endLevel(bool won) {
    current_.won = won;
    current_.coins = (PlayerDataMgr::Instance().Money - moneyAtStart_) / 10;
    current_.keys = static_cast<int>(
        std::count_if(keys_.begin(), keys_.end(), [](const engine::Ref<Key>& key) { return !key || key->isEat; }));
    results_.push_back(current_);
    std::printf("%s\n", AutoplayReport::line(current_).c_str());
    std::fflush(stdout);
    const bool more = results_.size() < static_cast<size_t>(plan_.last - plan_.first + 1);
    stage_ = won && more ? Stage::Winning : Stage::Done;
    waitUntil_ = 0;
}

void AutoplayRun::passWinPanels(engine::Input& input) {
    bot_.mouse().rest(input);
    GameRootCtrl* root = gameRoot();
    if (!root || !root->_playerBall) return;
    // The ball and camera fly to the next gate first.
    const auto* body = root->_playerBall->gameObject().getComponent<engine::Rigidbody>();
    if (body && body->isKinematic()) return;
    if (engine::GameObject* win = panel("GameWinUIPanel(Clone)")) {
        engine::Transform* close = win->transform().find("Btn_Close");
        auto* rect = close ? close->gameObject().getComponent<engine::RectTransform>() : nullptr;
        if (rect && !closeClicked_ && !bot_.mouse().busy()) {
            const engine::Vec4 r = rect->screenRect();
            bot_.mouse().click({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
            closeClicked_ = true;
        }
        return;
    }
    if (closeClicked_) {
        // The coins fly to the counter, then the main menu opens.
        if (panel("MainUIPanel(Clone)")) beginLevel(*root);
        return;
    }
    // No win panel to pass: advance the level as its close button does, so
    // that the chain builds the right level next.
    if (waitUntil_ == 0) {
        waitUntil_ = now() + kSettleSeconds;
        PlayerDataMgr& record = PlayerDataMgr::Instance();
        record.Gamepass_Sky += 1;
        record.SaveGame_Data();
    }
    if (now() >= waitUntil_) beginLevel(*root);
}

void AutoplayRun::finish() {
    if (stage_ != Stage::Playing && stage_ != Stage::Starting) return;
    current_.game_time_s = now() - startedAt_;
    endLevel(false);
}
