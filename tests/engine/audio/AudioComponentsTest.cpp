/*
 * Exercises the asset path into the audio code: clips loaded by path through Resources, and a JSON
 * template whose AudioSource fields must reach both the component and its device channel. Setup
 * registers the component types, writes the template to a temporary directory and points the
 * resource roots at it, and the tests then load by path alone. The roots are static state shared
 * by the whole process, so teardown clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestFiles.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

class AudioComponentsTest : public testing::Test {
protected:
    void SetUp() override {
        registerAudioComponents(ComponentRegistry::instance());
        std::filesystem::create_directories(templates);
        // The stream is a temporary that closes at the end of this statement, so the template is
        // complete on disk before a test loads it.
        std::ofstream(templates / "Speaker.json") << R"({
            "components": [{"type": "AudioSource",
                            "fields": {"clip": "Audio/slidePath", "loop": true, "volume": 0.3, "mute": true}}]
        })";
        Resources::setRoots(
            {templates, ROLLWAY_GENERATED_ASSETS, std::filesystem::path(audioFixturePath(""))});
    }
    void TearDown() override {
        // Clear the roots first, so that none of them names the directory removed next.
        Resources::setRoots({});
        std::filesystem::remove_all(templates);
    }

    const std::filesystem::path templates =
        std::filesystem::temp_directory_path() / "rollway-audio-templates";
    Engine engine;
};

TEST_F(AudioComponentsTest, ClipsLoadByPathFromWavAndOgg) {
    auto wav = Resources::load<AudioClip>("Audio/eatCoin");
    auto ogg = Resources::load<AudioClip>("tone");
    ASSERT_NE(wav, nullptr);
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(wav->name(), "eatCoin");
    EXPECT_EQ(ogg->name(), "tone");
    EXPECT_EQ(Resources::load<AudioClip>("Audio/noSuchClip"), nullptr);
}

TEST_F(AudioComponentsTest, TemplateCarriesAnAudioSourceWithItsFields) {
    GameObject* speaker = instantiate(Resources::load<Template>("Speaker"));
    ASSERT_NE(speaker, nullptr);
    auto* source = speaker->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "slidePath");
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    EXPECT_TRUE(source->mute());

    // The engine is expected to start with a recording device; with another kind this reference
    // cast throws and fails the test.
    auto& device = dynamic_cast<RecordingAudioDevice&>(engine.subsystem<Audio>().device());
    const RecordedChannel* channel = device.channel(source->channel());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->clip, "slidePath");
    EXPECT_TRUE(channel->loop);
    EXPECT_TRUE(channel->mute);
}

} // namespace
