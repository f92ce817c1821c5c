// The reward panels drawn for real: what they show has to stand out from
// the dark backdrop they lay over the game.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/ShippedGame.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The dot product of the difference with itself is the squared length, so this is the plain
// distance between two colours.
float distance(Vec3 a, Vec3 b) { return std::sqrt(glm::dot(a - b, a - b)); }

// The parameter is the panel's template name. It picks the asset to load and also names the saved
// picture.
class PanelLookTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        useShippedGame();
        std::string why;
        if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
    }
    engine::Engine engine;
    render_test::GlWindow window;
};

// The key slots still to fill are seen on the panel's backdrop.
TEST_P(PanelLookTest, EmptyKeySlotsStandOutFromTheBackdrop) {
    // The canvas is set up first because the panel is instantiated as a child of its transform.
    engine::GameObject* canvas = engine.scene().createGameObject("Canvas");
    canvas->addComponent<engine::RectTransform>();
    auto* scaler = canvas->addComponent<engine::Canvas>();
    scaler->setReferenceResolution({1080, 1920});
    scaler->setMatch(engine::CanvasMatch::WidthOrHeight);
    scaler->setMatchWidthOrHeight(0.5f);
    const std::string path = std::string("Panels/") + GetParam();
    engine::GameObject* panel =
        engine::instantiate(engine::Resources::load<const engine::Template>(path), &canvas->transform());
    ASSERT_NE(panel, nullptr) << path;
    engine::Transform* keys = panel->transform().find("Root_Key");
    ASSERT_NE(keys, nullptr);
    // Switching off each slot's first child leaves the slot in its unfilled state. This has to
    // come before the frames are drawn, and each slot must have at least one child.
    for (engine::Transform* slot : keys->children()) slot->child(0)->gameObject().setActive(false);

    window.frames(engine, 3);
    auto shot = engine.subsystem<engine::Renderer>().captureScreen();
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->savePng((render_test::outputDir() / (std::string(GetParam()) + "_keys.png")).string()));
    for (engine::Transform* slot : keys->children()) {
        // The rectangle holds a corner in x and y and the size in z and w, in the pixel
        // coordinates of the shot.
        const engine::Vec4 r = slot->gameObject().getComponent<engine::RectTransform>()->screenRect();
        // The backdrop is read outside the slot, half its height beyond the y edge and midway
        // across. A slot at (100, 200) sized 80 by 60 is compared with the pixel at (140, 170).
        const Vec3 backdrop = render_test::rgb(*shot, Vec2(r.x + r.z / 2, r.y - r.w / 2));
        // Keeps the strongest contrast found in the slot, so one clearly different pixel is enough
        // and transparent parts of the image do no harm.
        float most = 0;
        for (int x = 0; x < static_cast<int>(r.z); ++x)
            for (int y = 0; y < static_cast<int>(r.w); ++y)
                most = std::max(most, distance(render_test::rgb(*shot, Vec2(r.x + x, r.y + y)), backdrop));
        // A difference of 35 in each channel gives about 60.6 and passes, while 34 gives about
        // 58.9 and fails.
        EXPECT_GT(most, 60.0f) << slot->gameObject().name() << " is lost in the backdrop";
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelLookTest, testing::Values("GameWinUIPanel", "GameLoseUIPanel"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
