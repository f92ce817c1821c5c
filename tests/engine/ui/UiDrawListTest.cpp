/*
 * Checks the quads that buildUiDrawList makes from a scene: their corners, texture windows,
 * colours, order and clip rectangles. The tests set up images on a UiTestScene, build the list and
 * compare it in window pixels, where one canvas unit is half a pixel and the canvas centre is at
 * (270, 480). The list is built straight from the scene without running a frame, so a change to a
 * component has to show in the very next call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;

namespace {

std::vector<UiQuad> drawList(UiTestScene& ui) {
    return buildUiDrawList(ui.engine.scene(), ui.engine.app().screenWidth, ui.engine.app().screenHeight);
}

// Returns the lower left corner in x and y, and the width and height in z and w, whatever order
// the corners come in.
Vec4 bounds(const UiQuad& q) {
    Vec2 lo = q.corners[0], hi = q.corners[0];
    for (Vec2 c : q.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Vec4(lo, hi - lo);
}

// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area,
// and abs drops the sign that the winding gives. A 200 x 200 square sums to 80000 and returns
// 40000. The corners have to run around the outline; a repeated corner adds nothing, so a triangle
// stored as a quad is measured correctly.
float area(const UiQuad& q) {
    float twice = 0;
    for (size_t i = 0; i < 4; ++i) {
        Vec2 a = q.corners[i], b = q.corners[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

// The two vectors are read differently: expected is x, y, width and height, while expectedUv holds
// the uv of corner 0 followed by that of corner 2.
struct LinearFillCase {
    FillMethod method;
    int origin;
    Vec4 expected; // pixels, for a 400 x 200 unit image at the canvas centre (200 x 100 pixels)
    Vec4 expectedUv;
};

TEST(UiDrawListTest, HalfFilledImageDrawsHalfTheRectAndHalfThePicture) {
    // The full image covers x 170 to 370 and y 430 to 530. Origin 0 keeps the left or bottom half
    // and origin 1 the right or top half, so the last case starts at y 480 and at v 0.5.
    const LinearFillCase cases[] = {
        {FillMethod::Horizontal, 0, {170, 430, 100, 100}, {0, 0, 0.5f, 1}},
        {FillMethod::Horizontal, 1, {270, 430, 100, 100}, {0.5f, 0, 1, 1}},
        {FillMethod::Vertical, 0, {170, 430, 200, 50}, {0, 0, 1, 0.5f}},
        {FillMethod::Vertical, 1, {170, 480, 200, 50}, {0, 0.5f, 1, 1}},
    };
    for (const LinearFillCase& c : cases) {
        UiTestScene ui;
        Image* img = ui.image("Fill", nullptr, {0, 0}, {400, 200});
        img->setType(ImageType::Filled);
        img->setFillMethod(c.method);
        img->setFillOrigin(c.origin);
        img->setFillAmount(0.5f);
        auto quads = drawList(ui);
        ASSERT_EQ(quads.size(), 1u);
        Vec4 b = bounds(quads[0]);
        EXPECT_NEAR(b.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(b.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(b.z, c.expected.z, 1e-3f);
        EXPECT_NEAR(b.w, c.expected.w, 1e-3f);
        EXPECT_EQ(quads[0].uvs[0], Vec2(c.expectedUv.x, c.expectedUv.y));
        EXPECT_EQ(quads[0].uvs[2], Vec2(c.expectedUv.z, c.expectedUv.w));
    }
}

TEST(UiDrawListTest, EmptyFillDrawsNothing) {
    UiTestScene ui;
    Image* img = ui.image("Fill", nullptr, {0, 0}, {400, 200});
    img->setType(ImageType::Filled);
    img->setFillAmount(0);
    EXPECT_TRUE(drawList(ui).empty());
}

TEST(UiDrawListTest, RadialFillCoversItsShareOfTheRect) {
    const float amounts[] = {0.1f, 0.25f, 0.5f, 0.8f, 1.0f};
    for (float amount : amounts) {
        UiTestScene ui;
        Image* img = ui.image("Timer", nullptr, {0, 0}, {400, 400});
        img->setType(ImageType::Filled);
        img->setFillMethod(FillMethod::Radial360);
        img->setFillAmount(amount);
        float total = 0;
        for (const UiQuad& q : drawList(ui)) total += area(q);
        // The window shows 200 x 200 pixels; a sweep's share of a square's
        // area equals its share of the turn only at multiples of 45 degrees.
        if (std::fmod(amount * 8, 1.0f) == 0) {
            EXPECT_NEAR(total, 40000 * amount, 1) << amount;
        }
        // Between multiples of 45 degrees the area may differ from the share of the turn, so these
        // limits allow one eighth either way. For 0.1 the area may be 0 to 9000 and for 0.8 it may
        // be 27000 to 37000 of the 40000 square pixels.
        EXPECT_LE(total, 40000 * std::min(1.0f, amount + 0.125f)) << amount;
        EXPECT_GE(total, 40000 * std::max(0.0f, amount - 0.125f)) << amount;
    }
}

// Clockwise from the bottom runs towards the left edge, so a quarter turn stays left of and below
// the centre. The direction is not set here, so the test also holds the default to clockwise.
TEST(UiDrawListTest, QuarterRadialFillFromTheBottomClockwiseIsTheLowerLeftQuarter) {
    UiTestScene ui;
    Image* img = ui.image("Timer", nullptr, {0, 0}, {400, 400});
    img->setType(ImageType::Filled);
    img->setFillMethod(FillMethod::Radial360);
    img->setFillOrigin(0);
    img->setFillAmount(0.25f);
    Vec2 centre = ui.screen({0, 0});
    auto quads = drawList(ui);
    ASSERT_FALSE(quads.empty());
    for (const UiQuad& q : quads)
        for (Vec2 c : q.corners) {
            EXPECT_LE(c.x, centre.x + 1e-3f);
            EXPECT_LE(c.y, centre.y + 1e-3f);
        }
}

TEST(UiDrawListTest, HierarchyOrderSkipsInactiveDisabledAndTransparent) {
    UiTestScene ui;
    // A canvas made first but sorted above the main one is drawn last.
    GameObject* topCanvas = ui.engine.scene().createGameObject("Overlay");
    topCanvas->addComponent<RectTransform>();
    topCanvas->addComponent<Canvas>()->setSortOrder(10);
    GameObject* toast = ui.engine.scene().createGameObject("Toast", &topCanvas->transform());
    toast->addComponent<RectTransform>();
    toast->addComponent<Image>()->setColor({0, 0, 0, 122}); // over-bright alpha draws opaque

    Image* panel = ui.image("Panel", nullptr, {0, 0}, {800, 800});
    panel->setColor({1, 0, 0, 1});
    Image* first = ui.image("First", &panel->gameObject(), {0, 0}, {100, 100});
    first->setColor({0, 1, 0, 1});
    ui.image("Grandchild", &first->gameObject(), {0, 0}, {50, 50})->setColor({0, 0, 1, 1});
    ui.image("Inactive", &panel->gameObject(), {0, 0}, {100, 100})->gameObject().setActive(false);
    ui.image("Disabled", &panel->gameObject(), {0, 0}, {100, 100})->setEnabled(false);
    ui.image("Transparent", &panel->gameObject(), {0, 0}, {100, 100})->setAlpha(0);
    ui.image("Last", &panel->gameObject(), {0, 0}, {100, 100})->setColor({1, 1, 0, 1});

    // The expected order is depth first with parents ahead of their children: Panel, First,
    // Grandchild, Last, and then the canvas with the higher sort order. Each drawn image has its
    // own colour, which identifies it in the list.
    auto quads = drawList(ui);
    std::vector<Vec4> colors;
    for (const UiQuad& q : quads) colors.push_back(q.color);
    EXPECT_EQ(colors,
              (std::vector<Vec4>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}}));
}

TEST(UiDrawListTest, CanvasGroupAlphaFadesTheWholeSubtree) {
    UiTestScene ui;
    GameObject* panel = ui.element("Panel", nullptr, {0, 0}, {800, 800});
    CanvasGroup* group = panel->addComponent<CanvasGroup>();
    ui.image("Bg", panel, {0, 0}, {800, 800})->setAlpha(0.8f);
    ui.image("Label", panel, {0, 0}, {100, 100});
    group->setAlpha(0.5f);
    auto quads = drawList(ui);
    ASSERT_EQ(quads.size(), 2u);
    // The image's alpha and the group's multiply: 0.8 x 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(quads[0].color.w, 0.4f);
    EXPECT_FLOAT_EQ(quads[1].color.w, 0.5f);
    group->setAlpha(0);
    EXPECT_TRUE(drawList(ui).empty());
}

TEST(UiDrawListTest, SlicedImageKeepsItsCornersAndStretchesTheMiddle) {
    UiTestScene ui;
    auto texture = std::make_shared<Texture>(64, 64);
    Image* img = ui.image("Btn", nullptr, {0, 0}, {600, 200});
    img->setSprite(std::make_shared<Sprite>(Sprite{texture, {0, 0, 1, 1}, "button"}));
    img->setType(ImageType::Sliced);
    img->setBorder({20, 20, 20, 20});
    auto quads = drawList(ui);
    ASSERT_EQ(quads.size(), 9u);
    // 20 sprite pixels are 20 canvas units, 10 window pixels.
    Vec4 corner = bounds(quads[0]);
    EXPECT_NEAR(corner.z, 10, 1e-3f);
    EXPECT_NEAR(corner.w, 10, 1e-3f);
    // The nine quads form a 3 x 3 grid with index 4 in the middle. The whole image is 300 x 100
    // pixels, and taking 10 off each side leaves 280 x 80.
    Vec4 middle = bounds(quads[4]);
    EXPECT_NEAR(middle.z, 280, 1e-3f);
    EXPECT_NEAR(middle.w, 80, 1e-3f);
    EXPECT_NEAR(quads[4].uvs[0].x, 20.0f / 64, 1e-6f);
    EXPECT_EQ(quads[4].texture, texture);
}

TEST(UiDrawListTest, PreserveAspectCentresThePictureInTheRect) {
    UiTestScene ui;
    Image* img = ui.image("Icon", nullptr, {0, 0}, {400, 200});
    img->setSprite(std::make_shared<Sprite>(Sprite{std::make_shared<Texture>(32, 32), {0, 0, 1, 1}, "ball"}));
    img->setPreserveAspect(true);
    auto quads = drawList(ui);
    ASSERT_EQ(quads.size(), 1u);
    Vec2 c = ui.screen({0, 0});
    Vec4 b = bounds(quads[0]);
    // The height of 200 units limits the square picture, so it is 100 pixels wide and starts 50
    // left of the centre.
    EXPECT_NEAR(b.x, c.x - 50, 1e-3f);
    EXPECT_NEAR(b.z, 100, 1e-3f);
    EXPECT_NEAR(b.w, 100, 1e-3f);
}

TEST(UiDrawListTest, MaterialAndSpriteWindowReachTheQuad) {
    UiTestScene ui;
    auto texture = std::make_shared<Texture>(256, 256);
    auto flow = std::make_shared<Material>("UI/FlowLight");
    Image* img = ui.image("Shine", nullptr, {0, 0}, {100, 100});
    img->setSprite(std::make_shared<Sprite>(Sprite{texture, {0.25f, 0.5f, 0.25f, 0.5f}, "part"}));
    img->setMaterial(flow);
    auto quads = drawList(ui);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].material, flow);
    EXPECT_EQ(quads[0].texture, texture);
    // The sprite's window is x, y, width and height, so corner 2 has the uv (0.25 + 0.25, 0.5 +
    // 0.5).
    EXPECT_EQ(quads[0].uvs[0], Vec2(0.25f, 0.5f));
    EXPECT_EQ(quads[0].uvs[2], Vec2(0.5f, 1.0f));
}

TEST(UiDrawListTest, RectMaskClipsDrawingAndThePointer) {
    UiTestScene ui;
    GameObject* view = ui.element("View", nullptr, {0, 0}, {400, 400});
    view->addComponent<RectMask>();
    ui.image("Item", view, {0, 300}, {200, 400}); // sticks out at the top
    auto quads = drawList(ui);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].hasClip);
    Vec2 c = ui.screen({0, 0});
    EXPECT_EQ(quads[0].clipRect, Vec4(c.x - 100, c.y - 100, 200, 200));
    // The item spans 100 to 500 units in height and the mask ends at 200. A pointer at 150 is
    // inside both; one at 450 is over the item but outside the mask, so it hits nothing.
    EXPECT_EQ(ui.events().raycastAll(ui.screen({0, 150})).size(), 1u);
    EXPECT_TRUE(ui.events().raycastAll(ui.screen({0, 450})).empty());
}

TEST(UiDrawListTest, ObjectBeingDestroyedIsNoLongerDrawn) {
    UiTestScene ui;
    Image* img = ui.image("Tips", nullptr, {0, 0}, {100, 100});
    destroy(&img->gameObject());
    // No frame runs after destroy, so the object has to be left out at once.
    EXPECT_TRUE(drawList(ui).empty());
}

} // namespace
