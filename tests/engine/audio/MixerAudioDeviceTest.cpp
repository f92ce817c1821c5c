/*
 * Runs MixerAudioDevice against the real SDL_mixer on drivers that need no sound hardware, and
 * asks the mixer itself what is playing. The tests choose a driver in the environment, open the
 * device and then give it to an engine's Audio, which owns it from there on. Most use the dummy
 * driver; the last uses the disk driver, so that the mixed output can be compared with the source
 * samples. SDL's state is global, so one test's device must be closed before the next opens.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Each test picks the driver through the environment, as a player would.
class MixerAudioDeviceTest : public testing::Test {
protected:
    // Environment and hints belong to the whole process; a driver left selected here would carry
    // over into the next test.
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    AudioSource* newSource(Engine& engine, std::shared_ptr<AudioClip> clip) {
        AudioSource* s = engine.scene().createGameObject("speaker")->addComponent<AudioSource>();
        s->setClip(std::move(clip));
        return s;
    }
};

TEST_F(MixerAudioDeviceTest, PlaysOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver has to be chosen before this call, which is when the device is opened.
    auto device = MixerAudioDevice::open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->driverName(), "dummy");

    Engine engine;
    engine.subsystem<Audio>().setDevice(std::move(device));
    AudioSource* coin = newSource(engine, AudioClip::loadFile(generatedClipPath("eatCoin")));
    AudioSource* tone = newSource(engine, AudioClip::loadFile(audioFixturePath("tone.ogg")));
    ASSERT_NE(coin->clip(), nullptr);
    ASSERT_NE(tone->clip(), nullptr);

    coin->setVolume(0.5f);
    coin->play();
    // A source's channel number is also the mixer's channel number, so the mixer can be queried
    // with it directly.
    EXPECT_EQ(Mix_Playing(coin->channel()), 1);
    EXPECT_FALSE(coin->clip()->samplesDecoded()) << "the mixer's chunk is the copy that plays";
    // A volume of -1 asks without changing anything. The mixer's scale ends at 128, so 0.5 becomes
    // 64.
    EXPECT_EQ(Mix_Volume(coin->channel(), -1), MIX_MAX_VOLUME / 2);
    coin->setMute(true);
    EXPECT_EQ(Mix_Volume(coin->channel(), -1), 0);
    coin->stop();
    EXPECT_EQ(Mix_Playing(coin->channel()), 0);

    // A 22.05 kHz mono Ogg is converted to the device's format and mixed to
    // its end by the driver's own thread.
    tone->play();
    EXPECT_EQ(Mix_Playing(tone->channel()), 1);
    // Waits at most 500 * 10 ms = 5 s, so a tone that never ends fails the check below instead of
    // hanging the test.
    for (int waited = 0; waited < 500 && Mix_Playing(tone->channel()); ++waited) SDL_Delay(10);
    EXPECT_EQ(Mix_Playing(tone->channel()), 0);
}

TEST_F(MixerAudioDeviceTest, FallsBackToTheDummyDriverWhenTheDeviceDoesNotOpen) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> info;
    Log::Sink previous = Log::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Info) info.emplace_back(line);
    });
    auto device = MixerAudioDevice::open();
    // Put the old sink back before the first assertion: a failed ASSERT returns at once, and the
    // capturing sink refers to a local that would be gone.
    Log::setSink(previous);

    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->driverName(), "dummy");
    // The fallback must be reported exactly once at Info level, and the line must name the driver
    // used instead.
    ASSERT_EQ(info.size(), 1u);
    EXPECT_NE(info[0].find("dummy"), std::string::npos) << info[0];
}

TEST_F(MixerAudioDeviceTest, AllocatesMixerChannelsAsSourcesAppear) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = MixerAudioDevice::open();
    ASSERT_NE(device, nullptr);
    Engine engine;
    engine.subsystem<Audio>().setDevice(std::move(device));
    auto clip = AudioClip::loadFile(generatedClipPath("slidePath"));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 12; ++i) sources.push_back(newSource(engine, clip));
    // -1 only asks for the count. SDL_mixer starts with 8 channels, so twelve sources pass only if
    // the device allocates more.
    EXPECT_GE(Mix_AllocateChannels(-1), 12);
    AudioSource* last = sources.back();
    last->setLoop(true);
    last->play();
    EXPECT_EQ(Mix_Playing(last->channel()), 1);
    // All twelve share one clip, yet playing it on the last channel must not start it on the
    // first.
    EXPECT_EQ(Mix_Playing(sources.front()->channel()), 0);
}

TEST_F(MixerAudioDeviceTest, ShutsDownCleanlyWhilePlaying) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        auto device = MixerAudioDevice::open();
        ASSERT_NE(device, nullptr);
        Engine engine;
        engine.subsystem<Audio>().setDevice(std::move(device));
        AudioSource* music = newSource(engine, AudioClip::loadFile(generatedClipPath("BgMusic")));
        music->setLoop(true);
        music->play();
        ASSERT_EQ(Mix_PlayingMusic(), 1);
    }
    // Mix_QuerySpec returns 0 when no audio device is open, and the SDL audio subsystem must have
    // been shut down as well.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the mixer is closed";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(MixerAudioDeviceTest, LongWavClipsPlayOnTheMusicStreamFromTheirFiles) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = MixerAudioDevice::open();
    ASSERT_NE(device, nullptr);
    Engine engine;
    Audio& audio = engine.subsystem<Audio>();
    audio.setDevice(std::move(device));
    auto sky = AudioClip::loadFile(generatedClipPath("BgMusic"));
    auto water = AudioClip::loadFile(generatedClipPath("BgMusic_Water"));
    AudioSource* music = newSource(engine, sky);
    AudioSource* other = newSource(engine, water);

    music->setLoop(true);
    music->setVolume(0.5f);
    music->play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(music->channel()), 0) << "no chunk plays it";
    EXPECT_FALSE(sky->samplesDecoded()) << "read from the file as it plays";
    // The stream has a volume control separate from the channels', so the source's volume and mute
    // have to be routed to it: 0.5 gives 64, mute gives 0, and unmuting brings 64 back.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    music->setMute(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    music->setMute(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    audio.applicationPause(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    music->play(); // a restart in the background stays paused
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.applicationPause(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // The stream is taken: a second long clip plays as a chunk meanwhile.
    other->play();
    EXPECT_EQ(Mix_Playing(other->channel()), 1);
    other->stop();
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // Another track halts the stream until played; then it is the stream again.
    music->setClip(water);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    music->play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(music->channel()), 0);
    music->stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    // Freed with its source: the other channel may take the stream.
    music->play();
    engine.scene().destroy(&music->gameObject());
    // Carries out the pending destruction now, without running a frame, so the stream is free
    // before the other source plays.
    engine.scene().flushDestroyed();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // This source played as a chunk while the stream was taken. Which way a long clip plays is
    // settled at each play, so now it gets the stream and its channel stays idle.
    other->play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(other->channel()), 0);
}

// 16-bit stereo 44.1 kHz, the device's own format, so the mixer passes the
// samples through as they are when played at full volume.
std::vector<std::int16_t> writeWav(const std::string& path, int frames,
                                   const std::function<std::int16_t(int frame, int channel)>& sample) {
    std::vector<std::int16_t> pcm;
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch) pcm.push_back(sample(i, ch));
    // Writes the lowest byte first, as WAV requires, whatever the host's byte order.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // Two bytes a sample and two samples a frame: 442234 frames make 1768936 bytes.
    const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    // Some words pack two 16-bit fields, the first in the low half: format 1 (PCM) with 2
    // channels, then 4 bytes a frame with 16 bits a sample. The RIFF size leaves out the first 8
    // bytes, hence 36 plus the data.
    out << "RIFF" << u32(36 + bytes) << "WAVEfmt " << u32(16) << u32(1 | 2 << 16) << u32(44100)
        << u32(44100 * 4) << u32(4 | 16 << 16) << "data" << u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    return pcm;
}

// The disk driver writes what the mixer makes to a file, faster than real
// time: the music is heard sample for sample, across its loop and a switch.
TEST_F(MixerAudioDeviceTest, StreamedMusicLoopsAndSwitchesTracksWithoutAGap) {
    // The process id keeps test runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("rollway-stream-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string heard = (dir / "heard.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1); // ms a buffer of 23 ms takes
    const int frames = 441000 + 1234;   // just over the length that streams
    // No sample is 0, so zeros in the output can only be silence. The left channel is positive
    // here and negative in the second track, which shows a switch at once. The two channels repeat
    // after 30011 and 29989 frames, so no pair of samples comes back within the track and a skip
    // cannot go unnoticed.
    const auto first = writeWav((dir / "first.wav").string(), frames,
                                [](int i, int ch) { return std::int16_t(ch ? -1 - i % 29989 : 1 + i % 30011); });
    const auto second = writeWav((dir / "second.wav").string(), frames,
                                 [](int i, int ch) { return std::int16_t(ch ? 2 + i % 27011 : -2 - i % 25013); });
    // Counts as 0 until the driver has created the file.
    auto size = [&] { return std::filesystem::exists(heard) ? std::filesystem::file_size(heard) : 0; };
    // Gives up after about 6000 * 5 ms = 30 s; the comparisons at the end then show what is
    // lacking.
    auto waitFor = [&](std::uintmax_t bytes) {
        for (int i = 0; i < 6000 && size() < bytes; ++i) SDL_Delay(5);
    };
    {
        auto device = MixerAudioDevice::open();
        ASSERT_NE(device, nullptr);
        if (device->driverName() != "disk") {
            // Clean up first, because the skip returns from the test.
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "SDL has no disk audio driver";
        }
        Engine engine;
        engine.subsystem<Audio>().setDevice(std::move(device));
        AudioSource* music = newSource(engine, AudioClip::loadFile((dir / "first.wav").string()));
        music->setLoop(true);
        // The driver may already have written silence, so the wait counts from the present size.
        const auto start = size();
        music->play();
        waitFor(start + first.size() * 2 * 3 / 2); // once through and half again
        music->setClip(AudioClip::loadFile((dir / "second.wav").string()));
        music->play();
        const auto switched = size();
        // Waits for a quarter of the second track, while only an eighth is demanded below; the
        // margin covers output still belonging to the first track.
        waitFor(switched + second.size() * 2 / 4);
    }
    // Read only after the scope above has closed the device, when the file no longer grows.
    std::vector<std::int16_t> out(size() / 2);
    std::ifstream(heard, std::ios::binary).read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size() * 2));
    std::filesystem::remove_all(dir);

    // A cursor shared by both helpers: each one moves it past what it recognizes and the next goes
    // on from there.
    size_t at = 0;
    auto skipSilence = [&] {
        while (at < out.size() && out[at] == 0) ++at;
    };
    // How far the output from here follows the track, looping.
    auto follow = [&](const std::vector<std::int16_t>& track) {
        // The remainder wraps the comparison to the track's first sample after its last, so a gap
        // or a lost sample at the loop ends the match.
        size_t n = 0;
        while (at + n < out.size() && out[at + n] == track[n % track.size()]) ++n;
        at += n;
        return n;
    };
    skipSilence();
    const size_t firstHeard = follow(first);
    // One and a quarter passes prove that the loop was crossed; one and a half were waited for.
    EXPECT_GT(firstHeard, first.size() + first.size() / 4) << "the loop went on from the track's start";
    skipSilence(); // the mixer may make a buffer between the halt and the next track
    const size_t secondHeard = follow(second);
    EXPECT_GT(secondHeard, second.size() / 8);
    skipSilence(); // a buffer the mixer may make after the music stops with the device
    // Reaching the end means that every sample was either silence between the parts or a match; a
    // leftover of the first track would have stopped the cursor.
    EXPECT_EQ(at, out.size()) << "after the switch, only the new track from its start";
}

} // namespace
