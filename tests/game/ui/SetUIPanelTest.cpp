/*
 * Opens the settings panel over the menu, works its switches and its close button, and checks the
 * effect in four places: the player record, the marker on each switch, the audio channels and the
 * settings file. The record and the audio change at the click, while the file changes only when
 * the panel closes, so the order of clicks and reads matters. The other tests check that the panel
 * keeps presses from the menu and answers to its own close button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MenuFixture.h"
#include "core/AudionSoundMgr.h"
#include "core/SettingsStorePath.h"
#include "engine/storage/SettingsStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/SetUIPanel.h"

namespace {

class SettingsTest : public MenuTest {
protected:
    // It returns a value, so it can't use ASSERT; callers wrap the call in ASSERT_NE to stop
    // before using a null panel.
    SetUIPanel* openSettings() {
        click("Btn_Set");
        panel = engine().scene().findObjectOfType<SetUIPanel>();
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // The marker is the switch's first child, so this depends on the order of children in the
    // panel template.
    bool markerOn(const char* toggle) {
        return engine().scene().find(toggle)->transform().child(0)->gameObject().activeSelf();
    }
    // Opens a new store on the file, so it sees what was written and not what the running game
    // holds. -1 means the key is absent, which can't be mistaken for a saved 0 or 1.
    int storedInt(const char* key) {
        engine::SettingsStore store(settingsStorePath(dir.path().string(), nullptr, nullptr));
        return store.getInt(key, -1);
    }
    AudionSoundMgr& audio() { return AudionSoundMgr::Instance(); }
    // One channel that isn't muted is enough for false.
    bool soundsMuted() {
        for (engine::AudioSource* channel : audio().sounds)
            if (!channel->mute()) return false;
        return true;
    }

    // Set by openSettings. Once the panel closes, tests search the scene again instead of using
    // this pointer.
    SetUIPanel* panel = nullptr;
};

TEST_F(SettingsTest, EachSwitchFlipsItsMarkerAndTheAudioAtOnceAndIsSavedOnClose) {
    ASSERT_NE(openSettings(), nullptr);
    EXPECT_NE(menu(), nullptr) << "the menu stays open beneath";
    for (const char* toggle : {"Btn_music", "Btn_sound", "Btn_haptic"}) EXPECT_TRUE(markerOn(toggle)) << toggle;

    click("Btn_music");
    EXPECT_FALSE(record().Ismusic);
    EXPECT_FALSE(markerOn("Btn_music"));
    EXPECT_TRUE(audio().music->mute());
    click("Btn_music");
    EXPECT_TRUE(record().Ismusic);
    EXPECT_TRUE(markerOn("Btn_music"));
    EXPECT_FALSE(audio().music->mute());

    // The press that turns sound off still clicks; later clicks are silent.
    const int clicks = timesPlayed("uiClick");
    click("Btn_sound");
    EXPECT_EQ(timesPlayed("uiClick"), clicks + 1);
    EXPECT_FALSE(record().Issound);
    EXPECT_FALSE(markerOn("Btn_sound"));
    EXPECT_TRUE(soundsMuted());

    // Haptics: only the marker and the stored switch; turning them back on
    // gives one short buzz to feel.
    click("Btn_haptic");
    EXPECT_FALSE(record().Isshake);
    EXPECT_FALSE(markerOn("Btn_haptic"));
    EXPECT_EQ(host->callsOf("vibrateShort").size(), 0u);
    click("Btn_haptic");
    EXPECT_TRUE(record().Isshake);
    EXPECT_EQ(host->callsOf("vibrateShort").size(), 1u);
    // A third press leaves haptics off. Music was pressed twice and sound once, all starting on,
    // so closing must save 1, 0 and 0.
    click("Btn_haptic");

    EXPECT_EQ(storedInt("Issound"), -1) << "nothing is saved before closing";
    click("Btn_close");
    EXPECT_EQ(engine().scene().findObjectOfType<SetUIPanel>(), nullptr);
    EXPECT_EQ(storedInt("Ismusic"), 1);
    EXPECT_EQ(storedInt("Issound"), 0);
    EXPECT_EQ(storedInt("Isshake"), 0);
    EXPECT_NE(menu(), nullptr);
}

// The menu beneath still watches for the start of play: a press anywhere on
// the panel must not start a level under it.
TEST_F(SettingsTest, APressOnThePanelNeverStartsTheLevelBeneath) {
    ASSERT_NE(openSettings(), nullptr);
    pressOnPlayArea();
    frame();
    frame([&](engine::Input& in) {
        in.setMousePosition({20, 900});
        in.setMouseButton(0, true);
    });
    frame([](engine::Input& in) { in.setMouseButton(0, false); });
    EXPECT_EQ(hud(), nullptr);
    EXPECT_EQ(events.count(EventName::addLevelReset), 0);
    EXPECT_NE(menu(), nullptr);
}

// Another "Btn_close" in the scene is not the panel's.
TEST_F(SettingsTest, ThePanelHooksItsOwnCloseButtonNotAnotherOfTheSameName) {
    // Made before the panel opens, so a search by name through the whole scene could find this one
    // first. For the same reason the test invokes both buttons directly instead of clicking by
    // name.
    engine::GameObject* decoy = engine().scene().createGameObject("Btn_close", &engine().scene().find("Canvas")->transform());
    auto* decoyButton = decoy->addComponent<engine::Button>();
    ASSERT_NE(openSettings(), nullptr);
    EXPECT_NE(panel->Btnclose.get(), decoy);
    decoyButton->onClick.invoke();
    frame();
    EXPECT_NE(engine().scene().findObjectOfType<SetUIPanel>(), nullptr);
    panel->Btnclose->getComponent<engine::Button>()->onClick.invoke();
    frame();
    EXPECT_EQ(engine().scene().findObjectOfType<SetUIPanel>(), nullptr);
}

} // namespace
