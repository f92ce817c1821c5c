#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/GlyphsAhead.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;

namespace {

class GlyphsAheadTest : public testing::Test {
protected:
    void SetUp() override {
        if (Font::defaultFont()->faceCount() < 2)
            GTEST_SKIP() << "DejaVu Sans and WenQuanYi Micro Hei are needed";
        // A font of its own, so that no other test has made its glyphs.
        font = std::make_shared<Font>(std::vector<std::shared_ptr<FontFace>>{});
        font->addFallbacks(*Font::defaultFont());
    }
    Text* text(const std::string& s, Vec2 size, int fontSize, Vec3 scale = Vec3(1)) {
        GameObject* go = ui.element("Label", nullptr, {0, 0}, size);
        go->transform().setLocalScale(scale);
        Text* t = go->addComponent<Text>();
        t->setFont(font);
        t->setText(s);
        t->setFontSize(fontSize);
        return t;
    }
    // Asks for what the text draws where it stands.
    void ask(const Text& t, std::u32string_view extra = U"") {
        UiPlacement placement;
        ASSERT_TRUE(RectTransform::placementOf(t.gameObject(), Canvas::screenSize(), placement));
        ahead.add(t, placement.rect, placement.toScreen.pixelsPerUnit(), extra);
    }
    // Places a glyph at a time, giving the workers time to draw them.
    bool placeAll() {
        for (int i = 0; i < 10000; ++i) {
            if (ahead.place(1)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::vector<UiQuad> drawList() {
        return buildUiDrawList(ui.engine.scene(), ui.engine.app().screenWidth, ui.engine.app().screenHeight);
    }

    UiTestScene ui;
    std::shared_ptr<Font> font;
    GlyphsAhead ahead;
};

TEST_F(GlyphsAheadTest, TextsFirstDrawnAfterTheirGlyphsWereMadeAheadRasteriseNothing) {
    ask(*text("Level 12 胜利", {600, 100}, 40));
    ask(*text("x", {300, 100}, 30, Vec3(2)), U"0123456789"); // drawn twice as large
    Text* later = text("", {300, 100}, 52);
    ask(*later, U"0123456789");

    ASSERT_TRUE(placeAll());
    EXPECT_TRUE(ahead.done());
    const int made = font->atlas().glyphCount();
    EXPECT_GT(made, 0);

    later->setText("4096"); // text set once the glyphs were made
    const std::vector<UiQuad> quads = drawList();
    EXPECT_EQ(font->atlas().glyphCount(), made);
    EXPECT_EQ(quads.size(), 14u); // "Level12", two Chinese, "x", "4096"; spaces draw nothing
}

TEST_F(GlyphsAheadTest, GlyphsGoIntoTheAtlasNoFasterThanTheBudgetAndEachOnce) {
    ask(*text("abcabc", {600, 100}, 40));
    ask(*text("cab", {600, 100}, 40)); // the same glyphs at the same size
    int placed = 0;
    for (int calls = 0; !ahead.done() && calls < 10000; ++calls) {
        const int before = font->atlas().glyphCount();
        ahead.place(2);
        EXPECT_LE(font->atlas().glyphCount() - before, 2);
        placed = font->atlas().glyphCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(placed, 3);
    drawList();
    EXPECT_EQ(font->atlas().glyphCount(), 3);
}

} // namespace
