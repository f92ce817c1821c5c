/*
 * Lets the player flip the music, sound and haptic flags held in PlayerDataMgr. start finds and
 * hooks the panel's buttons and brings their markers in line with the record. Each toggle then
 * flips its flag and updates its marker, and the music and sound ones also pass the new value to
 * the sound manager. The flags change in memory at once but are saved from here only when the
 * panel is destroyed.
 */
#include "ui/SetUIPanel.h"

#include "core/AudionSoundMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "ui/ButtonHook.h"
#include "ui/GameHaptics.h"
#include "ui/PanelAds.h"
#include "ui/PanelOpener.h"
#include "ui/PanelSounds.h"

namespace {

// The marker is the toggle's first child. A missing button or child is skipped, so callers need
// not check.
void showMarker(engine::GameObject* toggle, bool on) {
    engine::Transform* marker = toggle ? toggle->transform().child(0) : nullptr;
    if (marker) marker->gameObject().setActive(on);
}

} // namespace

void SetUIPanel::start() {
    PanelAds::ShowBanner();
    PanelAds::ShowSwitchedInterstitial("isInterstitial_Set");
    // The panel's own buttons: the menu beneath has names of its own.
    const auto own = [this](const char* name) -> engine::GameObject* {
        // The search passes over inactive objects and all below them, so a button has to be active
        // by now to be found.
        engine::Transform* found = findInPanel(transform(), name);
        return found ? &found->gameObject() : nullptr;
    };
    Btnmusic = own("Btn_music");
    Btnsound = own("Btn_sound");
    Btnhaptic = own("Btn_haptic");
    Btnclose = own("Btn_close");
    const auto buttonOf = [](engine::GameObject* object) {
        return buttonOn(object ? &object->transform() : nullptr);
    };
    hookButton(buttonOf(Btnmusic.get()), this, &SetUIPanel::Btn_music);
    hookButton(buttonOf(Btnsound.get()), this, &SetUIPanel::Btn_sound);
    hookButton(buttonOf(Btnhaptic.get()), this, &SetUIPanel::Btn_haptic);
    hookButton(buttonOf(Btnclose.get()), this, &SetUIPanel::Btn_close);
    // Needs the button references set above, as the markers are reached through them.
    showMarkers();
}

void SetUIPanel::Btn_music() {
    // The click is requested before the flag flips, so it comes ahead of the new setting.
    PanelSounds::Click();
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.Ismusic = !record.Ismusic;
    showMarker(Btnmusic.get(), record.Ismusic);
    AudionSoundMgr::Instance().set_music_mute(record.Ismusic);
}

void SetUIPanel::Btn_sound() {
    PanelSounds::Click();
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.Issound = !record.Issound;
    showMarker(Btnsound.get(), record.Issound);
    AudionSoundMgr::Instance().set_sound_mute(record.Issound);
}

void SetUIPanel::Btn_haptic() {
    PanelSounds::Click();
    PlayerDataMgr& record = PlayerDataMgr::Instance();
    record.Isshake = !record.Isshake;
    showMarker(Btnhaptic.get(), record.Isshake);
    // Turning haptics on lets the player feel them.
    GameHaptics::Vibrate();
}

void SetUIPanel::Btn_close() {
    PanelSounds::Click();
    engine::destroy(&gameObject());
}

// Saving here covers every way the panel can go, not just its close button, and writes once
// however many toggles were pressed.
void SetUIPanel::onDestroy() { PlayerDataMgr::Instance().SaveGame_Data(); }

void SetUIPanel::showMarkers() {
    const PlayerDataMgr& record = PlayerDataMgr::Instance();
    showMarker(Btnmusic.get(), record.Ismusic);
    showMarker(Btnsound.get(), record.Issound);
    showMarker(Btnhaptic.get(), record.Isshake);
}
