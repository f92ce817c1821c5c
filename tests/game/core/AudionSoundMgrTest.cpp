/*
 * Drives the sound manager and checks both its own audio sources and what reached the recording
 * audio device. The manager has one music channel and eight effect channels, and the handle of a
 * sound is simply the index of its channel. A test makes the manager with create, plays generated
 * clips, then uses heard to follow a source to the record of its channel. The stored music and
 * sound switches take effect when the manager starts, so storeSwitches has to come before create.
 */
#include "core/AudionSoundMgr.h"
#include "core/PlayerDataMgr.h"

#include "support/TempDir.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioEvent;

// Mono, 8000 samples at 8000 per second. One second is longer than the 0.3 s that the music test
// lets pass, so the clip is still running there.
std::shared_ptr<AudioClip> makeClip(const std::string& name) {
    return std::make_shared<AudioClip>(name, 8000, 1, std::vector<std::int16_t>(8000, 1000)); // 1 s
}

class AudionSoundMgrTest : public testing::Test {
protected:
    AudionSoundMgrTest() { engine.app().dataDir = dir.path().string(); }

    // Saves the two switches before the manager reads them.
    void storeSwitches(bool music, bool sound) {
        PlayerDataMgr& record = PlayerDataMgr::Instance();
        record.Ismusic = music;
        record.Issound = sound;
        record.SaveGame_Data();
    }

    // The scene object owns the manager, so the reference is good only while the fixture's engine
    // lives.
    AudionSoundMgr& create() {
        return *engine.scene().createGameObject("AudionSoundMgr")->addComponent<AudionSoundMgr>();
    }

    // The cast is to a reference, so it throws std::bad_cast if the engine runs on another kind of
    // device, and the test fails there.
    const engine::RecordedChannel& heard(const engine::AudioSource* source) {
        auto& device =
            dynamic_cast<engine::RecordingAudioDevice&>(engine.subsystem<engine::Audio>().device());
        return *device.channel(source->channel());
    }

    // Drops channel and clip name, for tests that care only about the order of plays and stops.
    static std::vector<AudioEvent::Kind> kinds(const engine::RecordedChannel& channel) {
        std::vector<AudioEvent::Kind> out;
        for (const AudioEvent& e : channel.events) out.push_back(e.kind);
        return out;
    }

    TempDir dir;
    engine::Engine engine;
};

TEST_F(AudionSoundMgrTest, NineSoundsTakeTheChannelsInTurnAndTheNinthCutsTheFirst) {
    AudionSoundMgr& mgr = create();
    std::vector<int> handles;
    // No frame runs between the plays, so all eight channels are still busy when the ninth sound
    // asks for one.
    for (int i = 0; i < 9; ++i) handles.push_back(mgr.Play_Sound(makeClip("s" + std::to_string(i)), false));

    EXPECT_EQ(handles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    // The index of the next channel wraps round: nine plays leave it at 9 mod 8 = 1.
    EXPECT_EQ(mgr.now_soundid, 1);
    const engine::RecordedChannel& first = heard(mgr.sounds[0]);
    EXPECT_EQ(first.clip, "s8");
    EXPECT_TRUE(first.playing);
    // Reusing a busy channel records a stop of its own between the two plays, hence three events.
    ASSERT_EQ(first.events.size(), 3u);
    EXPECT_EQ(first.events[0], (AudioEvent{AudioEvent::Kind::Play, 0, "s0"}));
    EXPECT_EQ(first.events[1].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(first.events[2], (AudioEvent{AudioEvent::Kind::Play, 0, "s8"}));
    for (int i = 1; i < 8; ++i) EXPECT_EQ(heard(mgr.sounds[i]).clip, "s" + std::to_string(i));
}

TEST_F(AudionSoundMgrTest, StoppingAReusedHandleStopsTheNewerSound) {
    AudionSoundMgr& mgr = create();
    const int old = mgr.Play_Sound(makeClip("slidePath"), true);
    for (int i = 0; i < 7; ++i) mgr.Play_Sound(makeClip("other"), false);
    // The first sound took channel 0 and the seven others 1 to 7, so this one gets 0 again. The
    // old handle now names the coin sound, and stopping it silences that.
    ASSERT_EQ(mgr.Play_Sound(makeClip("coin"), false), old);

    mgr.stop_sound(old);
    EXPECT_FALSE(mgr.sounds[old]->isPlaying());
    EXPECT_EQ(mgr.sounds[old]->clip(), nullptr);
    EXPECT_EQ(kinds(heard(mgr.sounds[old])).back(), AudioEvent::Kind::Stop);
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(mgr.sounds[i]->isPlaying()) << i;
}

TEST_F(AudionSoundMgrTest, HandlesOutsideTheChannelsAreIgnored) {
    AudionSoundMgr& mgr = create();
    for (int i = 0; i < 8; ++i) mgr.Play_Sound(makeClip("s"), true);
    // The no-sound value, a negative index, the first index past the end and one far beyond it.
    // All eight channels are looping, so a stop that hit the wrong one would show.
    for (int handle : {AudionSoundMgr::kNoSound, -1, 8, 1000}) {
        mgr.stop_sound(handle);
        mgr.change_soundvolume(handle, 0.0f);
    }
    for (engine::AudioSource* channel : mgr.sounds) {
        EXPECT_TRUE(channel->isPlaying());
        EXPECT_EQ(channel->volume(), 1.0f);
    }

    mgr.change_soundvolume(3, 0.25f);
    EXPECT_EQ(heard(mgr.sounds[3]).volume, 0.25f);
    EXPECT_EQ(mgr.sounds[2]->volume(), 1.0f);
}

TEST_F(AudionSoundMgrTest, MuteArgumentsSayWhetherTheChannelsAreOn) {
    AudionSoundMgr& mgr = create();
    // The argument means "on", the reverse of what the method name suggests: false mutes and true
    // lets the channel be heard.
    mgr.set_music_mute(false);
    EXPECT_TRUE(heard(mgr.music).mute);
    mgr.set_music_mute(true);
    EXPECT_FALSE(heard(mgr.music).mute);

    mgr.set_sound_mute(false);
    for (engine::AudioSource* channel : mgr.sounds) EXPECT_TRUE(heard(channel).mute);
    // The music was switched on just above, so this shows that the effects switch leaves it alone.
    EXPECT_FALSE(heard(mgr.music).mute);
    mgr.set_sound_mute(true);
    for (engine::AudioSource* channel : mgr.sounds) EXPECT_FALSE(heard(channel).mute);
}

TEST_F(AudionSoundMgrTest, SoundSwitchedOffAtStartUpKeepsEffectsSilentUntilSwitchedOn) {
    storeSwitches(true, false);
    AudionSoundMgr& mgr = create();
    const int handle = mgr.Play_Sound(makeClip("eatCoin"), false);
    mgr.Play_Music(makeClip("BgMusic"), true);

    EXPECT_TRUE(heard(mgr.sounds[handle]).mute);
    // A muted effect still takes a channel and runs, so switching sound on makes it audible midway
    // without a new play.
    EXPECT_TRUE(heard(mgr.sounds[handle]).playing);
    EXPECT_FALSE(heard(mgr.music).mute);

    mgr.set_sound_mute(true);
    EXPECT_FALSE(heard(mgr.sounds[handle]).mute);
}

TEST_F(AudionSoundMgrTest, MusicSwitchedOffAtStartUpMutesOnlyTheMusic) {
    storeSwitches(false, true);
    AudionSoundMgr& mgr = create();
    EXPECT_TRUE(heard(mgr.music).mute);
    for (engine::AudioSource* channel : mgr.sounds) EXPECT_FALSE(heard(channel).mute);
}

TEST_F(AudionSoundMgrTest, MusicRestartsFromTheBeginningAndStopsClear) {
    AudionSoundMgr& mgr = create();
    auto music = makeClip("BgMusic");
    mgr.Play_Music(music, true);
    // Moves the play position off zero, so that the zero read after the second play proves a
    // restart.
    engine.runFrame(0.3f);
    EXPECT_GT(mgr.music->time(), 0.0f);

    mgr.Play_Music(music, true);
    EXPECT_EQ(mgr.music->time(), 0.0f);
    EXPECT_TRUE(mgr.music->loop());
    // Replaying the music records no stop in between, unlike an effect that takes over a busy
    // channel.
    EXPECT_EQ(kinds(heard(mgr.music)),
              (std::vector<AudioEvent::Kind>{AudioEvent::Kind::Play, AudioEvent::Kind::Play}));

    mgr.Play_Sound(makeClip("a"), true);
    mgr.Play_Sound(makeClip("b"), false);
    mgr.stop_all_sounds();
    for (engine::AudioSource* channel : mgr.sounds) {
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_EQ(channel->clip(), nullptr);
    }
    // Stopping the effects spares the music, which has its own stop call.
    EXPECT_TRUE(mgr.music->isPlaying());
    mgr.stop_music();
    EXPECT_FALSE(mgr.music->isPlaying());
    EXPECT_EQ(mgr.music->clip(), nullptr);
}

} // namespace
