/*
 * Checks how a Text component measures, wraps, aligns, truncates and draws strings, and how
 * decodeUtf8 treats good and malformed bytes. Each fixture test puts labels on the canvas of its
 * own UiTestScene, then reads either the layout, in canvas units, or the quads of a freshly built
 * draw list, in window pixels. One unit is half a pixel, so expectations on quads are half the
 * sizes given to the labels. The decoder cases need no scene and run as a plain test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

class TextTest : public testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so the glyph checks below
    // never meet a default font with fewer than two faces.
    void SetUp() override {
        if (Font::defaultFont()->faceCount() < 2)
            GTEST_SKIP() << "DejaVu Sans and WenQuanYi Micro Hei are needed";
    }
    Text* text(const std::string& s, Vec2 size, int fontSize = 40) {
        Text* t = ui.element("Label", nullptr, {0, 0}, size)->addComponent<Text>();
        t->setText(s);
        t->setFontSize(fontSize);
        return t;
    }
    std::vector<UiQuad> drawList() {
        return buildUiDrawList(ui.engine.scene(), ui.engine.app().screenWidth, ui.engine.app().screenHeight);
    }
    UiTestScene ui;
};

TEST_F(TextTest, MoreCharactersMeasureWider) {
    Text* t = text("", {1000, 100});
    float previous = 0;
    for (std::string s : {"1", "12", "123", "1234", "1234 5"}) {
        t->setText(s);
        EXPECT_GT(t->preferredWidth(), previous) << s;
        previous = t->preferredWidth();
    }
    t->setFontSize(80);
    EXPECT_NEAR(t->preferredWidth(), previous * 2, 1e-3f);
}

TEST_F(TextTest, ChineseGlyphsComeFromTheCjkFaceAndLandInTheAtlas) {
    std::shared_ptr<Font> font = Font::defaultFont();
    EXPECT_EQ(font->glyphFor(U'A').face, 0);
    EXPECT_EQ(font->glyphFor(U'你').face, 1);

    text("你好世界", {1000, 200});
    auto quads = drawList();
    ASSERT_EQ(quads.size(), 4u);
    for (const UiQuad& q : quads) {
        ASSERT_TRUE(q.texture);
        // The glyph's window of the atlas holds coverage.
        const Texture& page = *q.texture;
        // uvs[0] and uvs[2] are opposite corners, so scaling them by the page size gives the
        // glyph's pixel window, from x0, y0 up to but not including x1, y1.
        int x0 = static_cast<int>(q.uvs[0].x * page.width()),
            x1 = static_cast<int>(q.uvs[2].x * page.width());
        int y0 = static_cast<int>(q.uvs[0].y * page.height()),
            y1 = static_cast<int>(q.uvs[2].y * page.height());
        int covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) covered += page.getPixel(x, y).a > 128;
        EXPECT_GT(covered, 20);
        EXPECT_EQ(page.getPixel(x0, y0).r, 255) << "glyph pages are white, coverage in alpha";
    }
}

TEST_F(TextTest, LongTextWrapsToTheRectWidth) {
    const std::string samples[] = {"Watch a video to get three more keys and open three more chests",
                                   "观看视频获得三把钥匙再开三个宝箱观看视频获得三把钥匙"};
    for (const std::string& s : samples) {
        Text* t = text(s, {400, 1000});
        TextLayout layout = t->layout();
        EXPECT_GE(layout.lines().size(), 3u) << s;
        for (const auto& line : layout.lines()) EXPECT_LE(line.width, 400 + 1e-3f) << s;
        t->setHorizontalOverflow(HorizontalWrap::Overflow);
        EXPECT_EQ(t->layout().lines().size(), 1u) << s;
        destroy(&t->gameObject());
        ui.frame();
    }
}

TEST_F(TextTest, HardBreaksStartNewLines) {
    Text* t = text("Level\n12\n\n13", {1000, 1000});
    EXPECT_EQ(t->layout().lines().size(), 4u);
    // Two breaks in a row leave an empty line between them: index 2 still counts as a line
    // although it has no glyphs, and 13 lands on index 3.
    EXPECT_EQ(t->layout().lines()[2].glyphCount, 0);
}

struct AlignCase {
    TextAnchor anchor;
    int column; // -1 left, 0 centre, 1 right
    int row;    // 1 top, 0 middle, -1 bottom
};

TEST_F(TextTest, NineAlignmentsPlaceTheTextInTheRect) {
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, -1, 1},  {TextAnchor::UpperCenter, 0, 1},  {TextAnchor::UpperRight, 1, 1},
        {TextAnchor::MiddleLeft, -1, 0}, {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::MiddleRight, 1, 0},
        {TextAnchor::LowerLeft, -1, -1}, {TextAnchor::LowerCenter, 0, -1}, {TextAnchor::LowerRight, 1, -1},
    };
    Text* t = text("8888", {800, 400}, 60);
    Vec2 centre = ui.screen({0, 0});
    const float halfW = 200, halfH = 100; // the rect in pixels
    for (const AlignCase& c : cases) {
        t->setAlignment(c.anchor);
        auto quads = drawList();
        ASSERT_EQ(quads.size(), 4u);
        // Corner 0 is the low end of a glyph quad and corner 2 the high end, so the loop grows lo
        // and hi into the bounds of all four digits.
        Vec2 lo = quads[0].corners[0], hi = quads[0].corners[2];
        for (const UiQuad& q : quads) {
            lo = glm::min(lo, q.corners[0]);
            hi = glm::max(hi, q.corners[2]);
        }
        // mid is an offset from the rect's centre, while lo and hi stay in window pixels, so the
        // edge cases below subtract the edge and the middle cases use mid as it is.
        Vec2 mid = (lo + hi) * 0.5f - centre;
        // Which edge (or the middle) of the text's bounds lines up with the rect.
        float x = c.column < 0 ? lo.x - (centre.x - halfW) : c.column > 0 ? hi.x - (centre.x + halfW) : mid.x;
        float y = c.row > 0 ? hi.y - (centre.y + halfH) : c.row < 0 ? lo.y - (centre.y - halfH) : mid.y;
        // Glyph bearings and the line box's ascent leave a little room.
        EXPECT_NEAR(x, 0, 5) << static_cast<int>(c.anchor);
        EXPECT_NEAR(y, 0, 12) << static_cast<int>(c.anchor);
        // The 12 pixel tolerance above would let the text stick out, so these two limits allow one
        // pixel at most beyond the bottom and top edges.
        EXPECT_GE(lo.y, centre.y - halfH - 1) << static_cast<int>(c.anchor);
        EXPECT_LE(hi.y, centre.y + halfH + 1) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFitAndOverflowKeepsThem) {
    // Two lines take about 94 of the 100 units and a third would need about 141, so truncation
    // keeps two while the count before it stays at three.
    Text* t = text("one\ntwo\nthree", {600, 100}, 40); // a line is about 47 units high
    EXPECT_EQ(t->layout().lines().size(), 2u);
    EXPECT_EQ(t->layout().lineCountBeforeTruncation(), 3);
    t->setVerticalOverflow(VerticalWrap::Overflow);
    EXPECT_EQ(t->layout().lines().size(), 3u);
    t->setLineSpacing(2);
    EXPECT_NEAR(t->preferredHeight(), 2 * 3 * t->layout().lineHeight() / 2, 1e-3f);
}

TEST_F(TextTest, BestFitShrinksLongTextUntilItFits) {
    Text* t = text("A rather long notice that will not fit at the largest size", {500, 120});
    t->setBestFit(true);
    t->setBestFitMinSize(10);
    t->setBestFitMaxSize(80);
    int size = t->usedFontSize();
    EXPECT_LT(size, 80);
    EXPECT_GE(size, 10);
    TextLayout layout = t->layout();
    EXPECT_EQ(static_cast<int>(layout.lines().size()), layout.lineCountBeforeTruncation());
    EXPECT_LE(layout.height(), 120 + 1e-3f);
    // One size larger would not fit.
    t->setBestFit(false);
    // With best fit off the font size is used as set, so one step above the chosen size must lose
    // at least one line, which shows that the search did not stop too low.
    t->setFontSize(size + 1);
    EXPECT_LT(static_cast<int>(t->layout().lines().size()), t->layout().lineCountBeforeTruncation());

    t->setText("Hi");
    t->setBestFit(true);
    EXPECT_EQ(t->usedFontSize(), 80) << "short text takes the largest size";
}

TEST_F(TextTest, BoldDefaultFontDrawsWiderDigits) {
    Text* t = text("0123456789", {2000, 200});
    float regular = t->preferredWidth();
    t->setFontStyle(FontStyle::Bold);
    EXPECT_GT(t->preferredWidth(), regular);
}

TEST_F(TextTest, SpacesDrawNothingButMoveThePen) {
    Text* t = text("a  b", {1000, 200});
    EXPECT_EQ(drawList().size(), 2u);
    t->setText("ab");
    EXPECT_LT(t->preferredWidth(), text("a  b", {1000, 200})->preferredWidth());
}

struct Utf8Case {
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8Test, DecodesTextAndReplacesMalformedBytes) {
    // A malformed sequence as a whole becomes one U+FFFD: the two bytes C0 AF and the three bytes
    // ED A0 80 each give a single replacement. A byte that cannot continue a sequence is kept, as
    // with the letter a after E9. That literal is split in two because a is a hex digit and would
    // otherwise be read as part of the escape.
    const Utf8Case cases[] = {
        {"abc", U"abc"},
        {"\xE9\x87\x91\xE5\xB8\x81", U"金币"},
        {"\xF0\x9F\x8E\x81", U"\U0001F381"},
        {"a\xFFz", U"a\uFFFDz"},
        {"\xE9\x87", U"\uFFFD"}, // cut short at the end
        {"\xE9"
         "a",
         U"\uFFFDa"},                // a lead byte without its continuation
        {"\xC0\xAF", U"\uFFFD"},     // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"}, // a surrogate
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
}

} // namespace
