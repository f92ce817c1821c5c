/*
 * Shows progress and lives during play and switches play on and off. awake collects the elements
 * and, by GameTaye::GamePattern, picks an entry of kModes; stratInfo then subscribes to the event
 * bus, starts the clock and draws the lives. From then on the bus drives the panel: progress
 * events resize the fill, life events redraw the slots, and a win destroys the HUD. onDestroy
 * takes the same listeners off the bus again, using the mode remembered in mode_.
 */
#include "ui/GameUIPanel.h"

#include <array>
#include <vector>

#include "core/AudionSoundMgr.h"
#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/Common_Water.h"
#include "core/EventMgr.h"
#include "core/EventName.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/Game_Image.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "objects/GameSounds.h"
#include "ui/ButtonHook.h"
#include "ui/LevelTips.h"
#include "ui/ModeRecord.h"
#include "ui/PanelOpener.h"
#include "ui/PanelAds.h"
#include "ui/PauseUIPanel.h"

// What the HUD uses of one mode; the three modes differ only in these.
struct GameUIPanel::Mode {
    const char* pattern;
    // Used both to subscribe and to unsubscribe, so the two always name the same method.
    event_handler::Method<GameUIPanel> refreshLives;
    // A function rather than a stored reference, so that the mode's singleton is first asked for
    // when a HUD starts, not while kModes is being built.
    bool& (*isGame)();
    // Pointers to members: the record and the catalogue they apply to are supplied in
    // refreshLives.
    int PlayerDataMgr::*NowplayerSkin;
    std::vector<std::shared_ptr<engine::Sprite>> Game_Image::*ballIcons;
    GameSounds::Clip winSound;
};

namespace {

// The children 0 to 4 of Root_Reset.
constexpr int kLifeSlots = 5;

const std::array<GameUIPanel::Mode, 3> kModes{{
    {GameMode::Sky, &GameUIPanel::updateResetBall_Sky, []() -> bool& { return Common::Instance().isGame; },
     &PlayerDataMgr::NowplayerSkin_Sky, &Game_Image::Game_ImageBalllist_Sky, &Game_AudioClip::gameWin},
    {GameMode::Water, &GameUIPanel::updateResetBall_Water,
     []() -> bool& { return Common_Water::Instance().isGame; }, &PlayerDataMgr::NowplayerSkin_water,
     &Game_Image::Game_ImageBalllist_Water, &Game_AudioClip::gameWin_Water},
    {GameMode::Pixel, &GameUIPanel::updateResetBall_Pixel,
     []() -> bool& { return Common_PixelBall::Instance().isGame; }, &PlayerDataMgr::NowplayerSkin_pixel,
     &Game_Image::Game_ImageBalllist_Pixel, &Game_AudioClip::gameWin},
}};

// Compares the text, not the pointers. A pattern that matches no entry gets the first one, Sky.
const GameUIPanel::Mode& modeOf(const char* pattern) {
    for (const auto& mode : kModes)
        if (std::string_view(mode.pattern) == pattern) return mode;
    return kModes.front();
}

// Passes null through, so a chain of lookups can go on after a missing element.
engine::GameObject* objectOf(engine::Transform* element) { return element ? &element->gameObject() : nullptr; }

engine::Image* imageOf(const engine::Transform* element) {
    return element ? element->gameObject().getComponent<engine::Image>() : nullptr;
}

} // namespace

void GameUIPanel::awake() {
    const engine::Transform& panel = transform();
    hookButton(buttonOn(panel.find("Btn_pause")), this, &GameUIPanel::Btn_pause);

    Slider_ = objectOf(panel.find("Slider_progress"));
    engine::Transform* fillArea = Slider_ ? Slider_->transform().child(0) : nullptr;
    engine::Transform* fill = fillArea ? fillArea->child(0) : nullptr;
    Slider_Rect = fill ? fill->gameObject().getComponent<engine::RectTransform>() : nullptr;
    // The size found here is the full bar, the base that updateProgress multiplies; it has to be
    // read before the first progress event changes it.
    if (Slider_Rect) {
        Slider_Width = Slider_Rect->size().x;
        Slider_Height = Slider_Rect->size().y;
    }

    Root_LevelTips = objectOf(panel.find("Root_LevelTips"));
    Root_Reset = objectOf(panel.find("Root_Reset"));
    // Has to happen before stratInfo, whose refreshLives may overwrite slot 0 with a ball icon.
    if (engine::Image* empty = imageOf(Root_Reset ? Root_Reset->transform().child(0) : nullptr))
        sprite = empty->sprite();

    // With any other pattern mode_ stays null: nothing is subscribed, play is not switched on, and
    // onDestroy has nothing to remove.
    const std::string& pattern = GameTaye::GamePattern;
    if (pattern == GameMode::Sky)
        StratInfo_Sky();
    else if (pattern == GameMode::Water)
        StratInfo_Water();
    else if (pattern == GameMode::Pixel)
        StratInfo_Pixel();
}

void GameUIPanel::start() { PanelAds::ShowBanner(); }

void GameUIPanel::onDestroy() {
    // The bus may already be gone when the whole scene is torn down.
    auto* bus = engine::scene().findObjectOfType<EventMgr>(true);
    // Each handler is built anew from the same object and method as in stratInfo; a listener added
    // there needs its counterpart here.
    if (!mode_ || !bus) return;
    bus->RemoveListener(EventName::updateGameProgress, event_handler(this, &GameUIPanel::updateProgress));
    bus->RemoveListener(EventName::gameWin, event_handler(this, &GameUIPanel::gameWin));
    bus->RemoveListener(EventName::updateResetBall, event_handler(this, mode_->refreshLives));
}

void GameUIPanel::StratInfo_Sky() { stratInfo(modeOf(GameMode::Sky)); }
void GameUIPanel::StratInfo_Water() { stratInfo(modeOf(GameMode::Water)); }
void GameUIPanel::StratInfo_Pixel() { stratInfo(modeOf(GameMode::Pixel)); }

void GameUIPanel::stratInfo(const Mode& mode) {
    // Remembered for gameWin and onDestroy, which run long after this call.
    mode_ = &mode;
    const ModeRecord record = ModeRecord::Of(mode.pattern, PlayerDataMgr::Instance());
    showLevelTips(Root_LevelTips ? &Root_LevelTips->transform() : nullptr, *record.Gamepass);

    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(EventName::updateGameProgress, event_handler(this, &GameUIPanel::updateProgress));
    bus.AddListener(EventName::gameWin, event_handler(this, &GameUIPanel::gameWin));
    bus.AddListener(EventName::updateResetBall, event_handler(this, mode.refreshLives));

    // Btn_pause sets the time scale to 0, so a HUD that opens afterwards has to set time going
    // again.
    engine::time().timeScale = 1;
    mode.isGame() = true;
    refreshLives(mode);
}

void GameUIPanel::updateProgress(const std::string&, const EventData& udata) {
    // Null when the event carries something other than a float; such an event is ignored.
    const float* progress = std::get_if<float>(&udata);
    // Also refuses NaN. Past 1 the fill may outgrow the bar.
    if (!progress || !(*progress >= 0) || !Slider_Rect) return;
    // Measured from the full width, not the current one, so repeated events don't add up: at a
    // width of 400, progress 0.25 gives 100 and a following 0.5 gives 200.
    Slider_Rect->setSize({Slider_Width * *progress, Slider_Height});
}

void GameUIPanel::gameWin(const std::string&, const EventData&) {
    if (mode_) GameSounds::Play(mode_->winSound);
    // Leads to onDestroy, which drops the listeners.
    engine::destroy(&gameObject());
}

void GameUIPanel::updateResetBall_Sky(const std::string&, const EventData&) { refreshLives(modeOf(GameMode::Sky)); }
void GameUIPanel::updateResetBall_Water(const std::string&, const EventData&) {
    refreshLives(modeOf(GameMode::Water));
}
void GameUIPanel::updateResetBall_Pixel(const std::string&, const EventData&) {
    refreshLives(modeOf(GameMode::Pixel));
}

// Redraws all five slots from the saved Hp, so it can be called at any time and as often as
// needed.
void GameUIPanel::refreshLives(const Mode& mode) {
    if (!Root_Reset) return;
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    const int hp = *ModeRecord::Of(mode.pattern, record).Hp;
    const auto& catalog = LoadMgr::Instance().game_Image;
    // The address of the mode's icon list inside the catalogue, so the list isn't copied.
    const auto* icons = catalog ? &((*catalog).*mode.ballIcons) : nullptr;
    const int skin = record.*mode.NowplayerSkin;
    std::shared_ptr<engine::Sprite> ball;
    if (icons && !icons->empty())
        // A saved skin beyond the list still shows the lives, with the first skin's icon.
        ball = skin >= 0 && skin < static_cast<int>(icons->size()) ? (*icons)[static_cast<size_t>(skin)]
                                                                   : icons->front();
    // With hp 3, slots 0 to 2 show the ball and 3 and 4 the empty picture. An hp above 5 fills all
    // slots, and 0 or less empties them.
    for (int k = 0; k < kLifeSlots; ++k)
        if (engine::Image* slot = imageOf(Root_Reset->transform().child(k))) slot->setSprite(k < hp ? ball : sprite);
}

void GameUIPanel::Btn_pause() {
    auto* pause = openPanelAs<PauseUIPanel>(&Game_UIPanel::PauseUIPanel, "UIPanel", "PauseUIPanel");
    // Without a pause panel to resume from, pausing would freeze the game for good.
    if (!pause) return;
    Common::Instance().isGame = false;
    // Stops scaled time for the whole engine, not just for this panel.
    engine::time().timeScale = 0;
    // Gives the pause panel a way back to this HUD.
    pause->GameUIPanel = &gameObject();
    AudionSoundMgr::Instance().stop_all_sounds();
}
