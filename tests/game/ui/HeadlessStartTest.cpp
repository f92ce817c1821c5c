#include "MenuFixture.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace {

// The shipped game started without a window, up to its main menu with the
// Sky levels built: nothing it shows or plays has been decoded, since nothing
// is drawn or heard.
TEST_F(MenuTest, AHeadlessStartDecodesNoPicturesAndNoSounds) {
    const auto& scene = engine::scene();
    int pictures = 0, sounds = 0;
    for (const engine::Image* image : scene.findObjectsOfType<engine::Image>(true)) {
        if (!image->hasSprite()) continue;
        ++pictures;
        EXPECT_FALSE(image->sprite()->texture->pixelsDecoded()) << image->gameObject().name();
    }
    for (const engine::AudioSource* source : scene.findObjectsOfType<engine::AudioSource>(true)) {
        if (!source->clip()) continue;
        ++sounds;
        EXPECT_FALSE(source->clip()->samplesDecoded()) << source->clip()->name();
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(sounds, 0);
}

} // namespace
