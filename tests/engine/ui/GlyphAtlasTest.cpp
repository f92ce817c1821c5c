#include <gtest/gtest.h>

#include "engine/ui/GlyphAtlas.h"

using namespace engine;

namespace {

// A glyph of one coverage value, so that each can be found again on its page.
FontFace::Bitmap glyph(int width, int height, std::uint8_t coverage) {
    FontFace::Bitmap b;
    b.width = width;
    b.height = height;
    b.coverage.assign(static_cast<size_t>(width * height), coverage);
    return b;
}

// Where an entry's UV rectangle lands on its page, in texels.
Vec4 texels(const GlyphAtlas::Entry& e) {
    const auto size = static_cast<float>(e.texture->width());
    return e.uv * size;
}

TEST(GlyphAtlasTest, PagesStartSmallAndDoubleUpToTheFullSizeWithGlyphsStayingWhereTheyWerePacked) {
    GlyphAtlas atlas(1024);
    std::vector<const GlyphAtlas::Entry*> added;
    // 100 x 100 glyphs with their padding: four to a 256 page (two shelves
    // of two), 25 to a 512 one, a hundred to a 1024 one.
    for (std::uint64_t key = 0; key < 4 + 25 + 100 + 1; ++key)
        added.push_back(&atlas.add(key, glyph(100, 100, static_cast<std::uint8_t>(key % 250 + 1))));
    std::vector<int> sizes;
    for (const auto& page : atlas.pages()) {
        EXPECT_EQ(page->width(), page->height());
        sizes.push_back(page->width());
    }
    EXPECT_EQ(sizes, (std::vector<int>{256, 512, 1024, 1024}));
    EXPECT_EQ(added[3]->texture, atlas.pages()[0]);
    EXPECT_EQ(added[4]->texture, atlas.pages()[1]);
    EXPECT_EQ(added[28]->texture, atlas.pages()[1]);
    EXPECT_EQ(added[29]->texture, atlas.pages()[2]);
    EXPECT_EQ(added[128]->texture, atlas.pages()[2]);
    EXPECT_EQ(added[129]->texture, atlas.pages()[3]);
    for (std::uint64_t key = 0; key < added.size(); ++key) {
        const GlyphAtlas::Entry& e = *added[key];
        ASSERT_EQ(atlas.find(key), &e);
        // The UVs are the page's own: they cover the glyph's pixels there.
        const Vec4 at = texels(e);
        EXPECT_FLOAT_EQ(at.z - at.x, 100) << key;
        EXPECT_FLOAT_EQ(at.w - at.y, 100) << key;
        const auto coverage = static_cast<std::uint8_t>(key % 250 + 1);
        for (Vec2 p : {Vec2(at.x, at.y), Vec2(at.z - 1, at.w - 1)})
            EXPECT_EQ(e.texture->getPixel(static_cast<int>(p.x), static_cast<int>(p.y)).a, coverage) << key;
        EXPECT_EQ(e.texture->getPixel(static_cast<int>(at.z), static_cast<int>(at.y)).a, 0) << key;
    }
}

TEST(GlyphAtlasTest, AGlyphLargerThanTheNextPageGetsOneItFitsAndOneLargerThanAnyIsLeftBlank) {
    GlyphAtlas atlas(1024);
    atlas.add(1, glyph(10, 10, 9));
    const GlyphAtlas::Entry& large = atlas.add(2, glyph(600, 40, 7));
    ASSERT_TRUE(large.texture);
    EXPECT_EQ(large.texture->width(), 1024);
    EXPECT_FLOAT_EQ(texels(large).z - texels(large).x, 600);
    const GlyphAtlas::Entry& huge = atlas.add(3, glyph(1100, 10, 7));
    EXPECT_FALSE(huge.texture);
    EXPECT_EQ(huge.size, Vec2(1100, 10));
    EXPECT_EQ(atlas.pages().size(), 2u);
}

} // namespace
