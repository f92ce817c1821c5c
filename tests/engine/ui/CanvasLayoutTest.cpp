/*
 * Checks how canvas units become screen pixels, from the canvas's own scale factor to elements
 * that are stretched, pivoted, turned or nested. The tests build a UiTestScene, add elements
 * positioned in units relative to their parent, and compare the resulting rectangles. The
 * reference layout is 1080 x 1920 units, so a window of 540 x 960 shows a unit as half a pixel.
 * Screen y grows upwards.
 */
#include <gtest/gtest.h>

#include "engine/ui/RawImage.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;

namespace {

// The four values are left, bottom, width and height in pixels. The tolerance absorbs the float
// rounding that scaling and rotation bring in.
void expectRect(Vec4 actual, Vec4 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
}

TEST(CanvasLayoutTest, HalfSizeWindowShowsTheReferenceLayoutAtHalfScale) {
    UiTestScene ui(540, 960);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(ui.canvas->size(), Vec2(1080, 1920));
    EXPECT_EQ(ui.canvasObject->getComponent<RectTransform>()->size(), Vec2(1080, 1920));

    GameObject* e = ui.element("Btn", nullptr, {100, -200}, {200, 100});
    // Centre at (270 + 50, 480 - 100), half the size.
    expectRect(e->getComponent<RectTransform>()->screenRect(), {270, 355, 100, 50});
}

// The weight runs from 0 (width ratio) to 1 (height ratio) and blends geometrically: at 0.5 the
// ratios 1 and 0.5625 give sqrt(0.5625) = 0.75, not their average of 0.78125.
struct MatchCase {
    CanvasMatch match;
    float weight;
    float scale;
};

TEST(CanvasLayoutTest, MatchRuleFitsTheReferenceToASquareWindow) {
    // 1080 x 1080 against 1080 x 1920: the width ratio is 1, the height 0.5625.
    const MatchCase cases[] = {
        {CanvasMatch::WidthOrHeight, 0, 1},
        {CanvasMatch::WidthOrHeight, 1, 0.5625f},
        {CanvasMatch::WidthOrHeight, 0.5f, 0.75f},
        {CanvasMatch::Expand, 0, 0.5625f},
        {CanvasMatch::Shrink, 0, 1},
    };
    UiTestScene ui(1080, 1080);
    for (const MatchCase& c : cases) {
        ui.canvas->setMatch(c.match);
        ui.canvas->setMatchWidthOrHeight(c.weight);
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-5f) << static_cast<int>(c.match) << " " << c.weight;
        // The canvas height in units times the scale must give back the window's 1080 pixels; at
        // scale 0.75 the canvas is 1440 units high.
        EXPECT_NEAR(ui.canvas->size().y * c.scale, 1080, 1e-2f);
    }
}

TEST(CanvasLayoutTest, StretchedPanelFollowsTheWindowAndInsetsBySizeDelta) {
    UiTestScene ui(1080, 1080);
    ui.canvas->setMatch(CanvasMatch::WidthOrHeight); // canvas is 1080 x 1080 units
    GameObject* panel = ui.element("UIPanel", nullptr, {0, 0}, {0, 0});
    panel->getComponent<RectTransform>()->stretchToParent();
    expectRect(panel->getComponent<RectTransform>()->screenRect(), {0, 0, 1080, 1080});

    GameObject* inset = ui.element("Bg", panel, {0, 0}, {0, 0});
    auto* rt = inset->getComponent<RectTransform>();
    rt->stretchToParent();
    // On a stretched element the size delta is added to the parent's size: 1080 - 100 = 980 and
    // 1080 - 200 = 880. The loss is shared by both sides, hence the left edge at 50 and the bottom
    // at 100.
    rt->setSizeDelta({-100, -200});
    expectRect(rt->screenRect(), {50, 100, 980, 880});
    EXPECT_EQ(rt->size(), Vec2(980, 880));
    // The requested size must come out although the anchors are still stretched, so it cannot
    // simply be stored as the size delta.
    rt->setSize({500, 500});
    EXPECT_EQ(rt->size(), Vec2(500, 500));
}

TEST(CanvasLayoutTest, LeftPivotKeepsTheLeftEdgeWhileTheWidthChanges) {
    UiTestScene ui;
    GameObject* fill = ui.element("Fill", nullptr, {-400, 0}, {800, 40});
    auto* rt = fill->getComponent<RectTransform>();
    rt->setPivot({0, 0.5f});
    float left = rt->screenRect().x;
    rt->setSizeDelta({200, 40});
    EXPECT_FLOAT_EQ(rt->screenRect().x, left);
    EXPECT_FLOAT_EQ(rt->screenRect().z, 100);
    // rect() is measured from the pivot in units: it starts at x = 0 and spans -20 to 20 in
    // height. The same 200 units are 100 pixels on screen.
    EXPECT_EQ(rt->rect(), Vec4(0, -20, 200, 40));
}

TEST(CanvasLayoutTest, RotationAboutZTurnsTheCornersAndMapsPointsBack) {
    UiTestScene ui;
    GameObject* wheel = ui.element("Root_Turntable", nullptr, {0, 0}, {400, 200});
    wheel->transform().setLocalEulerAngles({0, 0, 90});
    auto* rt = wheel->getComponent<RectTransform>();
    auto corners = rt->screenCorners();
    // A quarter turn counter-clockwise: the bottom-left corner goes to the bottom right.
    Vec2 centre = ui.screen({0, 0});
    EXPECT_NEAR(corners[0].x, centre.x + 50, 1e-3f);
    EXPECT_NEAR(corners[0].y, centre.y - 100, 1e-3f);
    // The element is 200 x 100 pixels before the turn, and its upright bounds swap to 100 x 200
    // after it.
    expectRect(rt->screenRect(), {centre.x - 50, centre.y - 100, 100, 200});

    Vec2 local;
    // 60 pixels up are 120 units, and undoing the quarter turn lays them along the element's own x
    // axis.
    ASSERT_TRUE(rt->screenPointToLocal(centre + Vec2(0, 60), local));
    EXPECT_NEAR(local.x, 120, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(rt->containsScreenPoint(centre + Vec2(0, 90)));
    // 90 pixels are 180 units: within the half width of 200 when going up, but past the half
    // height of 100 when going sideways.
    EXPECT_FALSE(rt->containsScreenPoint(centre + Vec2(90, 0)));
}

TEST(CanvasLayoutTest, ParentScaleAndPositionCarryToChildren) {
    UiTestScene ui;
    GameObject* parent = ui.element("Root_Coin", nullptr, {200, 200}, {400, 400});
    // A z scale of 0 leaves the full 3D matrix without an inverse, yet the flat layout must still
    // come out right.
    parent->transform().setLocalScale({1.5f, 1.5f, 0});
    GameObject* child = ui.element("CoinNum", parent, {100, 0}, {100, 50});
    // Centre at 200 + 1.5 * 100 = 350 units, size 150 x 75 units, halved to pixels.
    Vec2 c = ui.screen({350, 200});
    expectRect(child->getComponent<RectTransform>()->screenRect(), {c.x - 37.5f, c.y - 18.75f, 75, 37.5f});
}

TEST(CanvasLayoutTest, ObjectWithoutRectTakesItsParentsRect) {
    UiTestScene ui;
    GameObject* plain = ui.engine.scene().createGameObject("Group", &ui.canvasObject->transform());
    plain->transform().setLocalPosition({100, 0, 0});
    GameObject* child = ui.element("Stretch", plain, {0, 0}, {0, 0});
    // The group has no rect of its own, so the child stretches to the canvas's 1080 x 1920 units.
    // The group's offset of 100 units still applies and moves the result by 50 pixels.
    child->getComponent<RectTransform>()->stretchToParent();
    EXPECT_EQ(child->getComponent<RectTransform>()->size(), Vec2(1080, 1920));
    expectRect(child->getComponent<RectTransform>()->screenRect(), {50, 0, 540, 960});
}

TEST(CanvasLayoutTest, SetNativeSizeUsesThePicturesPixels) {
    UiTestScene ui;
    auto texture = std::make_shared<Texture>(128, 64);
    Image* img = ui.image("TipsImg", nullptr, {0, 0}, {10, 10});
    // The sprite covers the left half of the 128 x 64 texture, so its native size is 64 x 64. The
    // RawImage below shows the whole texture and gets 128 x 64.
    img->setSprite(std::make_shared<Sprite>(Sprite{texture, {0, 0, 0.5f, 1}, "GetCion"}));
    img->setNativeSize();
    EXPECT_EQ(img->rectTransform()->size(), Vec2(64, 64));

    RawImage* raw = ui.element("Shot", nullptr, {0, 0}, {10, 10})->addComponent<RawImage>();
    raw->setTexture(texture);
    raw->setNativeSize();
    EXPECT_EQ(raw->rectTransform()->size(), Vec2(128, 64));
}

} // namespace
