/*
 * Checks how glyph bitmaps are packed into square texture pages. Each test makes patterned
 * bitmaps, adds them under keys of their own and compares the page's pixels with the bitmap
 * through the entry's uv. Entries are checked again after the last add, because a later glyph must
 * neither move nor overwrite an earlier one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/GlyphAtlas.h"

using namespace engine;

namespace {

// A glyph whose every pixel has its own coverage, so a misplaced or flipped
// copy shows.
FontFace::Bitmap patterned(int width, int height) {
    // Coverage runs from 1 to 251 and is never 0, so a pixel left blank counts as wrong. Row 1,
    // column 2 gets 7 + 26 + 1 = 34.
    FontFace::Bitmap b;
    b.width = width;
    b.height = height;
    b.coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            b.coverage[static_cast<size_t>(row * width + col)] = static_cast<std::uint8_t>((row * 7 + col * 13) % 251 + 1);
    return b;
}

// The entry's window of its page holds the bitmap, top row at the top.
void expectHolds(const GlyphAtlas::Entry& e, const FontFace::Bitmap& b, const std::string& what) {
    ASSERT_TRUE(e.texture) << what;
    const Texture& page = *e.texture;
    // The uv holds two opposite corners as fractions of the page, not a corner and a size.
    // Rounding brings back whole pixels despite float error.
    const int x0 = static_cast<int>(std::lround(e.uv.x * page.width()));
    const int y0 = static_cast<int>(std::lround(e.uv.y * page.height()));
    EXPECT_EQ(static_cast<int>(std::lround(e.uv.z * page.width())) - x0, b.width) << what;
    EXPECT_EQ(static_cast<int>(std::lround(e.uv.w * page.height())) - y0, b.height) << what;
    int wrong = 0;
    for (int row = 0; row < b.height; ++row)
        for (int col = 0; col < b.width; ++col) {
            // Bitmap rows run from the top down and page rows from the bottom up. In a glyph 30
            // high, row 0 is read at y0 + 29 and row 29 at y0.
            Color32 c = page.getPixel(x0 + col, y0 + b.height - 1 - row);
            wrong += c != Color32{255, 255, 255, b.coverage[static_cast<size_t>(row * b.width + col)]};
        }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(GlyphAtlasTest, GlyphsFillSmallPagesAndALargerOneGetsAPageItFits) {
    struct Case {
        const char* what;
        int width, height;
        // A glyph needs two extra pixels each way for padding: 62 + 2 just fills a page of 64,
        // while 63 + 2 = 65 needs the next size, 128.
        int pageSide; // 0: not drawn
    };
    const Case cases[] = {
        {"small glyph, first page", 20, 30, 64},
        {"small glyph, same shelf", 20, 30, 64},
        {"a whole page with its padding: the next page", 62, 62, 64},
        {"one pixel too wide for the usual page", 63, 10, 128},
        {"small glyph after it, on that page", 20, 30, 128},
        {"larger glyph fitting that page", 100, 40, 128},
        {"the largest drawn", GlyphAtlas::kMaxPageSize - 2, 5, GlyphAtlas::kMaxPageSize},
        {"too large for any page", GlyphAtlas::kMaxPageSize - 1, 5, 0},
    };
    GlyphAtlas atlas(64);
    std::vector<std::pair<GlyphAtlas::Entry, FontFace::Bitmap>> added;
    std::uint64_t key = 0;
    for (const Case& c : cases) {
        const size_t pagesBefore = atlas.pages().size();
        FontFace::Bitmap b = patterned(c.width, c.height);
        const GlyphAtlas::Entry& e = atlas.add(++key, b);
        // Compares addresses, so find() must return the stored entry itself and not an equal copy.
        EXPECT_EQ(atlas.find(key), &e) << c.what;
        EXPECT_EQ(e.size, Vec2(static_cast<float>(c.width), static_cast<float>(c.height))) << c.what;
        if (c.pageSide == 0) {
            // A glyph too large to draw still gets an entry with its size. It has no texture and
            // starts no page.
            EXPECT_FALSE(e.texture) << c.what;
            EXPECT_EQ(atlas.pages().size(), pagesBefore) << c.what;
            // Undrawn glyphs are not recorded. That case stands last in the table, so added[i] and
            // cases[i] stay in step for the final check.
            continue;
        }
        ASSERT_TRUE(e.texture) << c.what;
        EXPECT_EQ(e.texture->width(), c.pageSide) << c.what;
        EXPECT_EQ(e.texture->height(), c.pageSide) << c.what;
        expectHolds(e, b, c.what);
        added.emplace_back(e, b);
    }
    // Pages: 64 (two small glyphs), 64 (the page-sized one), 128 (three), 1024.
    ASSERT_EQ(atlas.pages().size(), 4u);
    EXPECT_EQ(added[0].first.texture, added[1].first.texture);
    EXPECT_NE(added[1].first.texture, added[2].first.texture);
    EXPECT_EQ(added[3].first.texture, added[4].first.texture);
    EXPECT_EQ(added[3].first.texture, added[5].first.texture);
    // Glyphs never move once packed: all still where their entries say.
    for (size_t i = 0; i < added.size(); ++i) expectHolds(added[i].first, added[i].second, cases[i].what);
}

TEST(GlyphAtlasTest, AFullPageStartsAnotherOfTheUsualSize) {
    GlyphAtlas atlas(64);
    // 30 x 30 glyphs: two a shelf, two shelves a page.
    std::vector<std::pair<GlyphAtlas::Entry, FontFace::Bitmap>> added;
    for (std::uint64_t key = 1; key <= 5; ++key) {
        FontFace::Bitmap b = patterned(30, 30);
        // Without this the five bitmaps would be identical, and an entry pointing at another
        // glyph's place would pass.
        b.coverage[0] = static_cast<std::uint8_t>(key); // each glyph its own
        added.emplace_back(atlas.add(key, b), b);
    }
    ASSERT_EQ(atlas.pages().size(), 2u);
    for (size_t i = 0; i < added.size(); ++i) {
        // The first four glyphs fill page 0, and the fifth opens page 1.
        EXPECT_EQ(added[i].first.texture, atlas.pages()[i < 4 ? 0 : 1]) << "glyph " << i;
        expectHolds(added[i].first, added[i].second, "glyph " + std::to_string(i));
    }
    EXPECT_EQ(atlas.pages()[1]->width(), 64);
}

} // namespace
