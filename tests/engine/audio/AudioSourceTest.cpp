/*
 * Drives AudioSource through an Engine and compares what the source reports with what the
 * RecordingAudioDevice logged for its channel. Calls on a source change its channel at once, while
 * runFrame moves the playback clock and the frame number stamped on events. The expected event
 * lists therefore fix the order of calls as well as the frame in which each one reached the
 * device. No sound is needed: time is the step passed to runFrame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"

using namespace engine;
using Kind = AudioEvent::Kind;

namespace {

class AudioSourceTest : public testing::Test {
protected:
    RecordingAudioDevice& device() {
        return dynamic_cast<RecordingAudioDevice&>(engine.subsystem<Audio>().device());
    }
    AudioSource* newSource(const char* object = "speaker") {
        return engine.scene().createGameObject(object)->addComponent<AudioSource>();
    }
    // Looks the record up again on each call, through the source's current channel and the
    // engine's current device, so it still finds the right one after a device swap.
    const RecordedChannel& channelOf(const AudioSource* source) {
        const RecordedChannel* c = device().channel(source->channel());
        EXPECT_NE(c, nullptr);
        return *c;
    }

    // A new engine for each test restarts the frame count at 0, which the expected event lists
    // rely on.
    Engine engine;
    std::shared_ptr<AudioClip> coin = AudioClip::loadFile(generatedClipPath("eatCoin"));
    std::shared_ptr<AudioClip> slide = AudioClip::loadFile(generatedClipPath("slidePath"));
    void SetUp() override {
        ASSERT_NE(coin, nullptr);
        ASSERT_NE(slide, nullptr);
    }
};

TEST_F(AudioSourceTest, DeviceChannelFollowsClipLoopVolumeMuteAndPlayStop) {
    AudioSource* source = newSource();
    source->setClip(slide);
    source->setLoop(true);
    source->setVolume(0.4f);
    source->setMute(true);
    engine.runFrame(0.1f);
    source->play();
    {
        const RecordedChannel& c = channelOf(source);
        EXPECT_EQ(c.clip, "slidePath");
        EXPECT_TRUE(c.loop);
        EXPECT_FLOAT_EQ(c.volume, 0.4f);
        EXPECT_TRUE(c.mute);
        EXPECT_TRUE(c.playing);
    }
    engine.runFrame(0.1f);
    engine.runFrame(0.1f);
    source->setMute(false);
    source->stop();
    const RecordedChannel& c = channelOf(source);
    EXPECT_FALSE(c.mute);
    EXPECT_FALSE(c.playing);
    // Events carry the number of frames run so far: one frame came before play, giving 1, and two
    // more before stop, giving 3. Setting clip, loop, volume and mute logs nothing.
    EXPECT_EQ(c.events,
              (std::vector<AudioEvent>{{Kind::Play, 1, "slidePath"}, {Kind::Stop, 3, "slidePath"}}));
}

TEST_F(AudioSourceTest, VolumeIsClampedToTheUnitRange) {
    struct Case {
        float given, kept;
    };
    AudioSource* source = newSource();
    // Values outside 0 to 1 move to the nearer end: 1.7 is kept as 1 and -0.5 as 0. Source and
    // channel are both checked, since the device must not receive the raw value.
    for (Case c : {Case{0.25f, 0.25f}, Case{1.7f, 1.0f}, Case{-0.5f, 0.0f}, Case{1.0f, 1.0f}}) {
        source->setVolume(c.given);
        EXPECT_FLOAT_EQ(source->volume(), c.kept) << c.given;
        EXPECT_FLOAT_EQ(channelOf(source).volume, c.kept) << c.given;
    }
}

TEST_F(AudioSourceTest, NullClipPlaysSilenceWithoutCrashing) {
    AudioSource* source = newSource();
    source->setLoop(true);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    for (int i = 0; i < 5; ++i) engine.runFrame(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->stop();
    const RecordedChannel& c = channelOf(source);
    EXPECT_FALSE(c.playing);
    // Both calls reach the device without a clip, at frame 0 and after five frames. There is no
    // End event, because nothing was there to finish.
    EXPECT_EQ(c.events, (std::vector<AudioEvent>{{Kind::Play, 0, ""}, {Kind::Stop, 5, ""}}));

    // The same channel plays normally once it has a clip.
    source->setClip(coin);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(channelOf(source).playing);
}

TEST_F(AudioSourceTest, OneShotEndsWhenItsClipHasPlayed) {
    AudioSource* source = newSource();
    source->setClip(coin);
    source->play();
    const float dt = 0.1f;
    // Rounds up to the frame in which the clip runs out. A clip of 0.25 s would give ceil(2.5) =
    // 3: still playing after frames 1 and 2, ended by frame 3.
    const int framesToEnd = static_cast<int>(std::ceil(coin->length() / dt));
    for (int frame = 1; frame < framesToEnd; ++frame) {
        engine.runFrame(dt);
        EXPECT_TRUE(source->isPlaying()) << "frame " << frame;
        EXPECT_NEAR(source->time(), frame * dt, 1e-4f);
    }
    engine.runFrame(dt);
    EXPECT_FALSE(source->isPlaying());
    // A finished one-shot goes back to time 0 instead of resting at its length.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // A natural finish is logged as End, which sets it apart from the Stop that a call to stop()
    // leaves.
    EXPECT_EQ(channelOf(source).events,
              (std::vector<AudioEvent>{{Kind::Play, 0, "eatCoin"}, {Kind::End, framesToEnd, "eatCoin"}}));
    EXPECT_FALSE(channelOf(source).playing);
}

TEST_F(AudioSourceTest, LoopWrapsAroundAndKeepsPlaying) {
    AudioSource* source = newSource();
    source->setClip(slide);
    source->setLoop(true);
    source->play();
    // Seven steps of 0.25 s make 1.75 s, and the position must be what is left after whole passes:
    // with a 0.5 s clip, 0.25. A step of 0.25 is exact in binary, so adding it up brings no
    // rounding error.
    const double total = 7 * 0.25;
    for (int i = 0; i < 7; ++i) engine.runFrame(0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), std::fmod(total, slide->length()), 1e-4);
    // The single event is the Play; wrapping around logs neither an End nor another Play.
    EXPECT_EQ(channelOf(source).events.size(), 1u);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource* source = newSource();
    source->setClip(slide);
    source->play();
    engine.runFrame(0.3f);
    EXPECT_NEAR(source->time(), 0.3f, 1e-5f);
    source->play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // A restart is a second Play, here at frame 1, with no Stop between the two.
    EXPECT_EQ(channelOf(source).events,
              (std::vector<AudioEvent>{{Kind::Play, 0, "slidePath"}, {Kind::Play, 1, "slidePath"}}));
}

TEST_F(AudioSourceTest, AnotherClipStopsWhatWasPlaying) {
    AudioSource* source = newSource();
    source->setClip(slide);
    source->play();
    source->setClip(coin);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(channelOf(source).clip, "eatCoin");
    // The Stop names the old clip although the channel already holds the new one, so the source
    // has to stop before it hands over the clip.
    EXPECT_EQ(channelOf(source).events,
              (std::vector<AudioEvent>{{Kind::Play, 0, "slidePath"}, {Kind::Stop, 0, "slidePath"}}));
}

TEST_F(AudioSourceTest, ClockRunsOnRealTimeWhileTheGameIsPaused) {
    AudioSource* source = newSource();
    source->setClip(slide);
    source->play();
    // A scale of 0 freezes scaled game time only; the source must still advance by the full 0.2 s.
    engine.time().timeScale = 0;
    engine.runFrame(0.2f);
    EXPECT_NEAR(source->time(), 0.2f, 1e-5f);
}

TEST_F(AudioSourceTest, BackgroundPausesTheDeviceAndTheClock) {
    AudioSource* source = newSource();
    source->setClip(slide);
    source->play();
    engine.runFrame(0.2f);
    engine.setInBackground(true);
    EXPECT_TRUE(device().paused());
    engine.runFrame(0.2f);
    // The frame run in the background adds nothing, so the clock goes 0.2, 0.2, 0.4 over the three
    // frames.
    EXPECT_NEAR(source->time(), 0.2f, 1e-5f);
    engine.setInBackground(false);
    EXPECT_FALSE(device().paused());
    engine.runFrame(0.2f);
    EXPECT_NEAR(source->time(), 0.4f, 1e-5f);
}

TEST_F(AudioSourceTest, EachSourceHasItsOwnChannel) {
    // The game's layout: one music channel and eight effect channels.
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 9; ++i) sources.push_back(newSource());
    std::set<int> channels;
    // The set drops duplicates, so nine entries mean that no two sources share a channel.
    for (AudioSource* s : sources) channels.insert(s->channel());
    EXPECT_EQ(channels.size(), 9u);

    sources[0]->setClip(slide);
    sources[0]->setLoop(true);
    sources[0]->play();
    sources[3]->setClip(coin);
    sources[3]->play();
    sources[3]->stop();
    EXPECT_TRUE(channelOf(sources[0]).playing);
    EXPECT_FALSE(channelOf(sources[3]).playing);
    EXPECT_TRUE(channelOf(sources[5]).events.empty());
}

TEST_F(AudioSourceTest, DestroyedSourceClosesItsChannel) {
    AudioSource* source = newSource();
    source->setClip(slide);
    source->setLoop(true);
    source->play();
    // Keep the number now: the source is not to be touched once it has been destroyed.
    const int channel = source->channel();
    engine.scene().destroy(source->gameObject().getComponent<AudioSource>());
    // Running a frame lets the scene finish the destruction before the channel is examined.
    engine.runFrame(0.1f);
    const RecordedChannel* c = device().channel(channel);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->open);
    EXPECT_FALSE(c->playing);
    // The closed channel's record stays readable, and its number is not handed to the next source.
    EXPECT_NE(newSource()->channel(), channel);
}

TEST_F(AudioSourceTest, DisabledSourceStopsAndStaysSilent) {
    AudioSource* source = newSource();
    source->setClip(slide);
    source->play();
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Playing while inactive is ignored: the log below still ends with the Stop that deactivation
    // caused.
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(channelOf(source).events,
              (std::vector<AudioEvent>{{Kind::Play, 0, "slidePath"}, {Kind::Stop, 0, "slidePath"}}));
}

TEST_F(AudioSourceTest, SourceOnAnInactiveObjectGetsItsChannelWhenAwake) {
    GameObject* go = engine.scene().createGameObject("later");
    go->setActive(false);
    AudioSource* source = go->addComponent<AudioSource>();
    source->setClip(coin);
    source->setVolume(0.5f);
    // -1 means no channel yet. The source has to hold on to the clip and volume set meanwhile and
    // apply them when activation opens its channel.
    EXPECT_EQ(source->channel(), -1);
    go->setActive(true);
    ASSERT_GE(source->channel(), 0);
    EXPECT_EQ(channelOf(source).clip, "eatCoin");
    EXPECT_FLOAT_EQ(channelOf(source).volume, 0.5f);
}

TEST_F(AudioSourceTest, NewDeviceTakesOverLiveSources) {
    AudioSource* music = newSource("music");
    music->setClip(slide);
    music->setLoop(true);
    music->setVolume(0.7f);
    music->play();
    AudioSource* idle = newSource("idle");
    idle->setMute(true);

    // The new device starts with no channels, so each live source must open one and repeat its
    // state there, including that it was playing. Read the records only after the swap, as they
    // belong to the device.
    engine.subsystem<Audio>().setDevice(std::make_unique<RecordingAudioDevice>(engine.time()));
    const RecordedChannel& m = channelOf(music);
    EXPECT_EQ(m.clip, "slidePath");
    EXPECT_TRUE(m.loop);
    EXPECT_FLOAT_EQ(m.volume, 0.7f);
    EXPECT_TRUE(m.playing);
    EXPECT_TRUE(channelOf(idle).mute);
    EXPECT_FALSE(channelOf(idle).playing);
    EXPECT_NE(music->channel(), idle->channel());
}

} // namespace
