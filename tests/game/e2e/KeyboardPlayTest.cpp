#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/ui/MenuFixture.h"

namespace {

class KeyboardPlayTest : public MenuTest {};

// A player with only a keyboard: the first press of Up on the menu starts
// the level wherever the mouse rests, holding it rolls the ball on, and the
// follow camera, which moves in physics steps, is drawn between its step
// poses all the while.
TEST_F(KeyboardPlayTest, HoldingUpStartsTheLevelAndRollsOnWithTheCameraDrawnBetweenSteps) {
    engine().subsystem<engine::Renderer>();
    const engine::Vec2 overAButton = centreOf("Bnt_Pattern");
    frame([&](engine::Input& in) { in.setMousePosition(overAButton); });
    const auto hold = [](engine::Input& in) { in.setKey(engine::key::Up, true); };
    frame(hold);
    ASSERT_NE(hud(), nullptr);
    ASSERT_TRUE(Common::Instance().isGame);
    EXPECT_EQ(engine().scene().find("PatternUIPanel(Clone)"), nullptr);

    engine::Transform* ball = GameTaye::GameRoot->transform().find("PlayerRoot/Ball_Rg");
    engine::Transform* camera = GameTaye::GameRoot->transform().find("CameraRoot/Camera3D");
    const engine::Vec3 start = ball->position();
    int drawnBetween = 0;
    for (int i = 0; i < 90; ++i) {
        frame(hold);
        const engine::Vec3 drawn = engine::Renderer::get().lastFrame().cameras.at(0).position;
        drawnBetween += engine::math::distance(drawn, camera->position()) > 1e-3f;
    }
    EXPECT_GT(engine::math::distance(ball->position(), start), 5.0f);
    EXPECT_GT(drawnBetween, 80);
}

} // namespace

namespace {

// A panel or an ad over the menu keeps a key from starting the level under
// it, as it keeps a click from doing so.
TEST_F(KeyboardPlayTest, APanelOverTheMenuHoldsBackTheKeyThatWouldStartTheLevel) {
    engine::GameObject* panel =
        engine().scene().createGameObject("Panel", &engine().scene().find("UIPanel")->transform());
    panel->addComponent<engine::RectTransform>()->stretchToParent();
    panel->addComponent<engine::Image>();
    frame([](engine::Input& in) { in.setKey(engine::key::Up, true); });
    EXPECT_EQ(hud(), nullptr);
    ASSERT_NE(menu(), nullptr);

    engine::destroy(panel);
    frame([](engine::Input& in) { in.setKey(engine::key::Up, false); });
    frame([](engine::Input& in) { in.setKey(engine::key::Up, true); });
    EXPECT_NE(hud(), nullptr);
}

} // namespace
