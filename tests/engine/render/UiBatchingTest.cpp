/*
 * Checks how UI elements are gathered into draw calls. The fixture builds a canvas, element() adds
 * square children to it, and frame() runs one engine frame and hands back the renderer's counts.
 * Tests add all their elements first, then draw, and compare the batches of that last frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class UiBatchingTest : public testing::Test {
protected:
    void SetUp() override {
        GameObject* go = engine.scene().createGameObject("Canvas");
        go->addComponent<RectTransform>();
        go->addComponent<Canvas>();
        canvas = &go->transform();
    }
    GameObject* element(const char* name, Vec2 at) {
        GameObject* go = engine.scene().createGameObject(name, canvas);
        go->addComponent<RectTransform>()->setSizeDelta(Vec2(40, 40));
        go->transform().setLocalPosition(Vec3(at, 0));
        return go;
    }
    const RenderStats& frame() {
        Renderer& renderer = engine.subsystem<Renderer>();
        engine.runFrame(1.0f / 60.0f);
        return renderer.stats();
    }

    Engine engine;
    Transform* canvas = nullptr;
};

TEST_F(UiBatchingTest, NeighboursWithTheSameTextureShareOneDrawCall) {
    // Twenty to a row, 45 units apart for 40-unit squares, so none overlap: i = 21 lands at (-405,
    // 45).
    for (int i = 0; i < 200; ++i) element("Dot", Vec2(i % 20 * 45 - 450, i / 20 * 45))->addComponent<Image>();
    EXPECT_EQ(frame().uiDraws, 1);
    // Two triangles per square make 6 vertices each, 1200 in all.
    EXPECT_EQ(engine.subsystem<Renderer>().lastFrame().uiVertices.size(), 200u * 6);
}

TEST_F(UiBatchingTest, ADifferentTextureBetweenThemStartsNewRunsInDrawOrder) {
    auto picture = std::make_shared<Sprite>();
    // White like the plain images, yet a texture of its own, so the run must break on the texture
    // and not on the look.
    picture->texture = std::make_shared<Texture>(8, 8, Color32{255, 255, 255, 255});
    element("A", Vec2(0, 0))->addComponent<Image>();
    element("B", Vec2(50, 0))->addComponent<Image>()->setSprite(picture);
    element("C", Vec2(100, 0))->addComponent<Image>();
    GameObject* labelObject = element("Label", Vec2(0, 100));
    labelObject->getComponent<RectTransform>()->setSizeDelta(Vec2(400, 100));
    auto* label = labelObject->addComponent<Text>();
    label->setText("Coins");
    element("D", Vec2(150, 0))->addComponent<Image>();
    // The comma runs the frame first; only then is its result fetched.
    const RenderFrame& f = (frame(), engine.subsystem<Renderer>().lastFrame());
    // A, C and D share the null texture but stay apart, since merging them would change what is
    // drawn over what.
    ASSERT_EQ(f.uiBatches.size(), 5u);
    EXPECT_EQ(f.uiBatches[0].texture, nullptr);
    EXPECT_EQ(f.uiBatches[1].texture, picture->texture);
    EXPECT_EQ(f.uiBatches[2].texture, nullptr);
    EXPECT_NE(f.uiBatches[3].texture, nullptr); // the glyph atlas: all five letters in one run
    EXPECT_EQ(f.uiBatches[3].vertexCount, 5 * 6);
    EXPECT_EQ(f.uiBatches[4].texture, nullptr);
}

} // namespace
