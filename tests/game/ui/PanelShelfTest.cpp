#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>

#include "MenuFixture.h"
#include "core/Game_UIPanel.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "ui/GameWinUIPanel.h"
#include "ui/PanelOpener.h"
#include "ui/PanelShelf.h"

namespace {

using P = Game_UIPanel;

// All a player or the panel's code can tell of a panel: each object depth
// first with its activity, its components (type, enabled), its placement,
// its picture or text and their colours.
void describe(const engine::Transform& t, int depth, std::ostringstream& out) {
    const engine::GameObject& go = t.gameObject();
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << go.name() << (go.activeSelf() ? "" : " [off]");
    const engine::Vec3 p = t.localPosition(), s = t.localScale();
    const engine::Quat q = t.localRotation();
    out << " at " << p.x << "," << p.y << "," << p.z << " scale " << s.x << "," << s.y << " turn " << q.w << ","
        << q.z;
    for (const auto& c : go.components()) {
        out << " | " << typeid(*c).name() << (c->enabled() ? "" : " [off]");
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(c.get()))
            out << " size " << rect->size().x << "x" << rect->size().y;
        if (const auto* graphic = dynamic_cast<const engine::Graphic*>(c.get()))
            out << " colour " << graphic->color().w << "," << graphic->tint().w;
        if (const auto* image = dynamic_cast<const engine::Image*>(c.get()))
            out << " sprite " << image->sprite().get();
        if (const auto* text = dynamic_cast<const engine::Text*>(c.get()))
            out << " text \"" << text->text() << "\" " << text->fontSize();
    }
    out << "\n";
    for (const engine::Transform* child : t.children()) describe(*child, depth + 1, out);
}

std::string describe(const engine::GameObject& panel) {
    std::ostringstream out;
    describe(panel.transform(), 0, out);
    return out.str();
}

// The game from its menu, with the shelf of panels made ahead.
class PanelShelfTest : public MenuTest {
public:
    PanelShelf& shelf() { return engine().subsystem<PanelShelf>(); }
    // Runs frames until the panel's copy is all made ahead, giving the
    // workers that rasterise its glyphs time; false if it never is.
    bool untilReady(PanelTemplate panel) {
        for (int i = 0; i < 60 * 30 && !shelf().isReady(panel); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return shelf().isReady(panel);
    }
    // Glyphs made so far in each font the object's texts draw with.
    static std::map<const engine::Font*, int> glyphsOf(engine::GameObject& object) {
        std::map<const engine::Font*, int> counts;
        for (const engine::Text* text : object.getComponentsInChildren<engine::Text>(true))
            counts[text->font().get()] = text->font()->atlas().glyphCount();
        return counts;
    }
    std::vector<engine::UiQuad> draw() {
        return engine::buildUiDrawList(engine().scene(), engine().app().screenWidth, engine().app().screenHeight);
    }
};

TEST_F(PanelShelfTest, AWinPanelMadeAheadOpensAsAFreshOneAndIsTakenOffTheShelf) {
    record().Gamepass_Sky = 7;
    record().Money = 120;
    // Fresh: nothing is made ahead of a panel opened from the menu.
    ASSERT_FALSE(shelf().holds(&P::GameWinUIPanel));
    engine::GameObject* fresh = openPanel(&P::GameWinUIPanel, "UIPanel", "GameWinUIPanel");
    ASSERT_NE(fresh, nullptr);
    frames(3);
    const std::string freshly = describe(*fresh);
    engine::destroy(fresh);
    frame();

    // The HUD asks for the win panel; its copy is made over the next frames.
    pressOnPlayArea();
    ASSERT_NE(hud(), nullptr);
    ASSERT_TRUE(untilReady(&P::GameWinUIPanel));
    engine::destroy(hud());
    frame();

    engine::GameObject* held = shelf().heldCopy(&P::GameWinUIPanel);
    ASSERT_NE(held, nullptr);
    engine::GameObject* prepared = openPanel(&P::GameWinUIPanel, "UIPanel", "GameWinUIPanel");
    ASSERT_EQ(prepared, held) << "the copy made ahead was not the one opened";
    EXPECT_FALSE(shelf().holds(&P::GameWinUIPanel));
    ASSERT_NE(prepared->getComponent<GameWinUIPanel>(), nullptr);
    frames(3);
    EXPECT_EQ(describe(*prepared), freshly);
}

TEST_F(PanelShelfTest, AWinPanelOpenedAfterARunRasterisesNoGlyphThatWasMadeAhead) {
    record().Gamepass_Sky = 38;
    record().Money = 4096;
    pressOnPlayArea();
    ASSERT_NE(hud(), nullptr);
    draw(); // what the HUD shows is made
    ASSERT_TRUE(untilReady(&P::GameWinUIPanel));
    engine::destroy(hud());
    frame();

    engine::GameObject* win = openPanel(&P::GameWinUIPanel, "UIPanel", "GameWinUIPanel");
    ASSERT_NE(win, nullptr);
    frame(); // the panel writes its numbers
    const auto before = glyphsOf(*win);
    const std::vector<engine::UiQuad> quads = draw();
    EXPECT_EQ(glyphsOf(*win), before);

    // The panel's texts were drawn, from the glyph pages of their fonts.
    int glyphQuads = 0;
    for (const engine::UiQuad& quad : quads)
        for (const auto& [font, count] : before)
            for (const auto& page : font->atlas().pages()) glyphQuads += quad.texture == page;
    EXPECT_GT(glyphQuads, 10);
}

TEST_F(PanelShelfTest, CopiesNoLongerLikelyToOpenAreLetGoAndANoticeChangesNothing) {
    pressOnPlayArea();
    ASSERT_NE(hud(), nullptr);
    EXPECT_TRUE(shelf().holds(&P::GameWinUIPanel));
    EXPECT_FALSE(shelf().holds(&P::MainUIPanel));

    ASSERT_NE(openPanel(&P::TipsUIPanel, "UIPanel", "TipsUIPanel"), nullptr);
    EXPECT_TRUE(shelf().holds(&P::GameWinUIPanel));

    ASSERT_NE(openPanel(&P::GameWinUIPanel, "UIPanel", "GameWinUIPanel"), nullptr);
    for (PanelTemplate next : {&P::CoinTweenUIPanel, &P::MainUIPanel, &P::GameUIPanel})
        EXPECT_TRUE(shelf().holds(next));

    ASSERT_NE(openPanel(&P::MainUIPanel, "UIPanel", "MainUIPanel"), nullptr);
    EXPECT_TRUE(shelf().holds(&P::GameUIPanel));
    for (PanelTemplate gone : {&P::GameWinUIPanel, &P::CoinTweenUIPanel, &P::MainUIPanel})
        EXPECT_FALSE(shelf().holds(gone));
}

} // namespace
