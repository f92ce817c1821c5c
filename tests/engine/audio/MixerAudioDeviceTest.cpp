#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <string>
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
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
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
    EXPECT_EQ(Mix_Playing(coin->channel()), 1);
    EXPECT_FALSE(coin->clip()->samplesDecoded()) << "the mixer's chunk is the copy that plays";
    EXPECT_EQ(Mix_Volume(coin->channel(), -1), MIX_MAX_VOLUME / 2);
    coin->setMute(true);
    EXPECT_EQ(Mix_Volume(coin->channel(), -1), 0);
    coin->stop();
    EXPECT_EQ(Mix_Playing(coin->channel()), 0);

    // A 22.05 kHz mono Ogg is converted to the device's format and mixed to
    // its end by the driver's own thread.
    tone->play();
    EXPECT_EQ(Mix_Playing(tone->channel()), 1);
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
    Log::setSink(previous);

    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->driverName(), "dummy");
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
    EXPECT_GE(Mix_AllocateChannels(-1), 12);
    AudioSource* last = sources.back();
    last->setLoop(true);
    last->play();
    EXPECT_EQ(Mix_Playing(last->channel()), 1);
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
        ASSERT_EQ(Mix_Playing(music->channel()), 1);
    }
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the mixer is closed";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

} // namespace
