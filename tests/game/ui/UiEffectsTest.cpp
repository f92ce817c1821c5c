/*
 * Exercises small UI components by building an object for each, stepping frames by hand, feeding
 * pointer or key input and reading back public state. Most tests attach the component through
 * wakeWith, so that its fields are set before the object becomes active. UiTestScene supplies the
 * engine, the canvas and the mouse; the screen capture test instead runs its own engine in a GL
 * window, because it reads drawn pixels back. No test waits on a real clock: time passes only as
 * frames are run, so a result follows from the number and length of those frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/EventName.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/GlTestSupport.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "ui/ImageFlow.h"
#include "ui/ProjectLoadingUI.h"
#include "ui/ScratchTest.h"
#include "ui/ScreenShot.h"
#include "ui/TweenLocalScale.h"
#include "ui/joystick.h"
#include "ui/show_fps.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Adds T to an inactive object, lets the caller set its fields as a template
// would, then wakes it.
template <class T, class Setup> T* wakeWith(engine::GameObject* object, Setup setup) {
    // The whole object goes inactive, not just the new component, so components added earlier are
    // switched off and on again as well. The object ends up active whatever it was before.
    object->setActive(false);
    T* component = object->addComponent<T>();
    setup(*component);
    object->setActive(true);
    return component;
}

// Counts alpha of exactly 0; a pixel that is merely faint does not count. On the 100 x 100 picture
// used here, 100 such pixels are one percent.
int transparentPixels(const engine::Texture& t) {
    int n = 0;
    for (const engine::Color32& c : t.pixels()) n += c.a == 0;
    return n;
}

// --- scratch card -------------------------------------------------------------

// A 100 x 100 overlay shown pixel for pixel: the scene's canvas is two units
// a pixel, so the overlay's rect is 200 x 200 units.
class ScratchCardTest : public testing::Test {
protected:
    ScratchTest* makeCard(engine::Color32 fill = {200, 200, 200, 255}, bool halfClear = false) {
        auto picture = std::make_shared<engine::Texture>(100, 100, fill);
        // Clears columns 0 to 49, which is 5,000 of the 10,000 pixels, before the card ever sees
        // the picture.
        if (halfClear)
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 50; ++x) picture->setPixel(x, y, {0, 0, 0, 0});
        engine::GameObject* card = ui.element("Card", nullptr, {0, 0}, {200, 200});
        overlay = ui.element("Overlay", card, {0, 0}, {200, 200})->addComponent<engine::RawImage>();
        overlay->setTexture(picture);
        card->addComponent<engine::Image>(); // the hit area
        // The callbacks count into the fixture, so a test can tell an event raised once from one
        // raised by every stroke.
        return wakeWith<ScratchTest>(card, [&](ScratchTest& s) {
            s.uiTex = engine::Ref<engine::RawImage>(overlay);
            s.brushSize = 20;
            s.eraserStartEvent = [this] { ++starts; };
            s.eraserEndEvent = [this] { ++ends; };
        });
    }
    // The overlay's pixel (x, y) on the screen.
    Vec2 pixel(float x, float y) { return ui.screen({(x - 50) * 2, (y - 50) * 2}); }
    // Turns seconds into frames of 1/60 s, so wait(0.5f) runs about 30 of them.
    void wait(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) ui.frame();
    }
    // Rubs the whole card row by row, in strokes that stay on it.
    void rubEverything() {
        // Rows are 8 pixels apart (y = 2, 10, ... 98, so 13 strokes) and moves 4 apart. Both are
        // well under the brush size of 20, so neighbouring stamps overlap and leave no stripes.
        for (float y = 2; y < 100; y += 8) {
            ui.mouseDown(pixel(2, y));
            for (float x = 2; x < 100; x += 4) ui.mouseMove(pixel(x, y));
            ui.mouseUp(pixel(98, y));
        }
        // The tests read the percentage and the end count after these extra frames, not straight
        // after the last mouseUp.
        wait(0.5f);
    }

    UiTestScene ui;
    engine::RawImage* overlay = nullptr;
    int starts = 0, ends = 0;
};

TEST_F(ScratchCardTest, AStrokeStartingOffTheCardErasesNothingAndMeasuresNothing) {
    ScratchTest* card = makeCard();
    // On the card's hit area (a wider parent would pass the press on), but
    // outside the overlay's rect: the press lands just off its left edge.
    overlay->gameObject().getComponent<engine::RectTransform>()->setSizeDelta({100, 200});
    // pixel() still assumes the 200 unit width, so (10, 50) lies 80 units left of the centre. The
    // card reaches 100 units to that side and the narrowed overlay only 50, so the press hits the
    // one and misses the other.
    ui.mouseDown(pixel(10, 50));
    ui.mouseUp(pixel(10, 50));
    wait(0.5f);
    EXPECT_FALSE(card->isStartEraser);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(transparentPixels(*card->erasable()), 0);
}

TEST_F(ScratchCardTest, AStampAtTheEdgeCountsOnlyThePixelsItReallyErased) {
    ScratchTest* card = makeCard();
    // Half a pixel inside the right edge: half the brush lies past the picture.
    ui.mouseDown(pixel(99.5f, 50));
    wait(0.3f);
    ASSERT_TRUE(card->isStartEraser);
    EXPECT_EQ(starts, 1);
    const int erased = transparentPixels(*card->erasable());
    EXPECT_GT(erased, 0);
    // The percentage is rounded to two decimals. With 10,000 pixels that loses nothing: 157 erased
    // pixels would read 1.57.
    EXPECT_DOUBLE_EQ(card->erasedPercent(), std::round(erased / 100.0 * 100) / 100);
    // The picture the card was made from is untouched.
    EXPECT_EQ(transparentPixels(*overlay->texture()), erased);
}

TEST_F(ScratchCardTest, RubbingItAllFinishesOnceAndHidesTheOverlay) {
    ScratchTest* card = makeCard();
    rubEverything();
    EXPECT_TRUE(card->isEndEraser);
    EXPECT_GE(card->erasedPercent(), 90);
    // rubEverything presses 13 times, yet the start event may come only with the first stroke that
    // erases.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(overlay->gameObject().activeSelf());
}

// Only pixels the brush itself cleared count, measured against the whole picture. With 5,000 clear
// from the start, rubbing everything yields at most 5,000 / 10,000 = 50 percent, so the end is out
// of reach.
TEST_F(ScratchCardTest, APictureHalfClearAlreadyNeverFinishes) {
    ScratchTest* card = makeCard({200, 200, 200, 255}, true);
    rubEverything();
    EXPECT_TRUE(card->isStartEraser);
    EXPECT_FALSE(card->isEndEraser);
    EXPECT_LE(card->erasedPercent(), 50);
    EXPECT_EQ(ends, 0);
}

// --- on-screen stick ---------------------------------------------------------------

struct StickListener {
    std::vector<Vec2> heard;
    // std::get throws if the event carries anything but a Vec2, so a wrong payload fails the test
    // instead of going unnoticed.
    void hear(const std::string&, const EventData& d) { heard.push_back(std::get<Vec2>(d)); }
};

TEST(JoystickTest, ADragPastTheRimHoldsTheKnobOnItAndReleaseCentresIt) {
    UiTestScene ui;
    engine::GameObject* area = ui.element("Stick", nullptr, {0, -400}, {400, 400});
    area->addComponent<engine::Image>();
    engine::GameObject* knob = ui.element("Knob", area, {0, 0}, {120, 120});
    auto* stick = wakeWith<joystick>(area, [&](joystick& j) { j.stick = engine::Ref<engine::GameObject>(knob); });
    StickListener listener;
    EventMgr::Instance().AddListener(EventName::JoyStick, event_handler(&listener, &StickListener::hear));

    ui.frame();
    ui.mouseDown(ui.screen({0, -400}));
    // 160 units right and up of the centre: twice max_R along the diagonal.
    const float d = 160 / std::sqrt(2.0f);
    // The pointer stands 40, 80, 120 and 160 units from the centre in turn, so the drag passes the
    // rim instead of jumping over it. Steps of 0.25 are exact in binary, which guarantees that the
    // last one, at 1.0, is taken.
    for (float f = 0.25f; f <= 1.0f; f += 0.25f) ui.mouseMove(ui.screen({d * f, -400 + d * f}));
    EXPECT_NEAR(glm::length(Vec2(knob->transform().localPosition())), stick->max_R, 1e-3f);
    EXPECT_NEAR(stick->dir().x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(stick->dir().y, std::sqrt(0.5f), 1e-4f);
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard.back(), stick->dir());

    ui.mouseUp(ui.screen({d, -400 + d}));
    EXPECT_EQ(knob->transform().localPosition(), Vec3(0));
    EXPECT_EQ(stick->dir(), Vec2(0));
    const size_t before = listener.heard.size();
    ui.frame();
    EXPECT_EQ(listener.heard.size(), before + 1); // every frame, even at rest
    EXPECT_EQ(listener.heard.back(), Vec2(0));
    // EventMgr outlives this test while listener is on its stack, so the pair registered above has
    // to be taken out again before the scope ends.
    EventMgr::Instance().RemoveListener(EventName::JoyStick, event_handler(&listener, &StickListener::hear));
}

// --- loading fill, breathing scale, light streak -------------------------------------

TEST(ProjectLoadingUITest, TheFillReachesNinetyPercentAfter900FramesWhateverTheFrameTime) {
    // 900 frames last 15 s at the first frame time and 90 s at the second. The same fill for both
    // means progress goes by frames, not by seconds.
    for (float dt : {1.0f / 60.0f, 0.1f}) {
        SCOPED_TRACE(dt);
        UiTestScene ui;
        engine::Image* bar = ui.image("Bar", nullptr, {0, 0}, {400, 40});
        bar->setType(engine::ImageType::Filled);
        wakeWith<ProjectLoadingUI>(&bar->gameObject(),
                                   [&](ProjectLoadingUI& p) { p.progress = engine::Ref<engine::Image>(bar); });
        EXPECT_EQ(bar->fillAmount(), 0);
        for (int i = 0; i < 899; ++i) ui.engine.runFrame(dt);
        // An even rise to 0.9 over 900 frames is 0.001 a frame, so a margin of 1e-4 is fine enough
        // to tell frame 899 from frame 900.
        EXPECT_LT(bar->fillAmount(), 0.9f - 1e-4f);
        ui.engine.runFrame(dt);
        EXPECT_NEAR(bar->fillAmount(), 0.9f, 1e-4f);
        // The fill has to stop at 0.9, not run on to 1.
        for (int i = 0; i < 200; ++i) ui.engine.runFrame(dt);
        EXPECT_NEAR(bar->fillAmount(), 0.9f, 1e-4f);
    }
}

TEST(TweenLocalScaleTest, ScalesBackAndForthWhileEnabledAndStopsWhenDisabled) {
    UiTestScene ui;
    engine::GameObject* hint = ui.element("Hint", nullptr, {0, 0}, {100, 100});
    wakeWith<TweenLocalScale>(hint, [](TweenLocalScale& t) { t.tarScale = Vec3(1.2f); });
    auto scaleAfter = [&](float seconds) {
        // lround keeps a product that falls just short of a whole number from losing a frame; 0.5
        // s gives 50 frames of 0.01 s.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 100)); ++i) ui.engine.runFrame(0.01f);
        return hint->transform().localScale().x;
    };
    // From 1 to 1.2 in one second, half the time gives 1.1. An eased curve could pass the end
    // points but would differ at other moments.
    EXPECT_NEAR(scaleAfter(0.5f), 1.1f, 0.01f); // linear
    EXPECT_NEAR(scaleAfter(0.5f), 1.2f, 0.01f);
    EXPECT_NEAR(scaleAfter(0.5f), 1.1f, 0.01f); // and back
    hint->setActive(false);
    const float held = hint->transform().localScale().x;
    hint->setActive(true); // a new tween from where it stood
    hint->setActive(false);
    // Compared exactly: a tween still running on the disabled object would have moved the scale
    // during these 50 frames.
    EXPECT_EQ(scaleAfter(0.5f), held);
}

TEST(ImageFlowTest, TheStreakCoversTheSpriteAndMovesWithGameTime) {
    UiTestScene ui;
    engine::Image* button = ui.image("Btn_videoGet", nullptr, {0, 0}, {300, 100});
    auto page = std::make_shared<engine::Texture>(64, 64);
    // The rect is x 0.25, y 0.5, width 0.5 and height 0.25 of the page. The material must receive
    // the same numbers as its offsets and rates.
    button->setSprite(std::make_shared<engine::Sprite>(engine::Sprite{page, {0.25f, 0.5f, 0.5f, 0.25f}, "button"}));
    auto* flow = wakeWith<ImageFlow>(&button->gameObject(), [](ImageFlow& f) {
        f.skewRadio = 3;   // clamped to 1
        f.length = -1;     // clamped to 0
    });
    ASSERT_NE(flow->material(), nullptr);
    EXPECT_EQ(button->material(), flow->material());
    EXPECT_EQ(flow->material()->shaderName, "UI/FlowLight");
    for (int i = 0; i < 30; ++i) ui.frame();
    const engine::Material& m = *flow->material();
    EXPECT_FLOAT_EQ(m.getFloat("_WidthRate"), 0.5f);
    EXPECT_FLOAT_EQ(m.getFloat("_HeightRate"), 0.25f);
    EXPECT_FLOAT_EQ(m.getFloat("_XOffset"), 0.25f);
    EXPECT_FLOAT_EQ(m.getFloat("_YOffset"), 0.5f);
    EXPECT_FLOAT_EQ(m.getFloat("_SkewRadio"), 1);
    EXPECT_FLOAT_EQ(m.getFloat("_Lengthlitandlar"), 0);
    // The setup leaves power and colour alone, so these two checks pin the component's defaults.
    EXPECT_FLOAT_EQ(m.getFloat("_Power"), 0.55f);
    EXPECT_EQ(m.getColor("_FlowlightColor"), engine::Vec4(1, 235 / 255.0f, 4 / 255.0f, 1));
    // The shader loops the streak on this time; it is the game's clock.
    EXPECT_FLOAT_EQ(m.getFloat("_MoveTime"), static_cast<float>(ui.engine.time().time));
    // Rules out that the equality above holds merely because both clocks stand at 0.
    EXPECT_GT(m.getFloat("_MoveTime"), 0.4f);
}

TEST(ImageFlowTest, OnAnObjectWithoutAnImageItDoesNothing) {
    UiTestScene ui;
    engine::GameObject* label = ui.element("Label", nullptr, {0, 0}, {300, 100});
    auto* text = label->addComponent<engine::Text>();
    auto* flow = wakeWith<ImageFlow>(label, [](ImageFlow&) {});
    ui.frame();
    EXPECT_EQ(flow->material(), nullptr);
    // The Text could carry a material too, so it must not be given the streak in place of an
    // Image.
    EXPECT_EQ(text->material(), nullptr);
}

// --- frame counter, screen capture ---------------------------------------------------

TEST(ShowFpsTest, CountsFramesOverEachHalfSecondOfRealTimeAndShowsThem) {
    UiTestScene ui;
    // Starts from another value, so that the 60 checked below can only come from adding the
    // counter.
    ui.engine.time().targetFrameRate = 30;
    auto* counter = ui.canvasObject->addComponent<show_fps>();
    EXPECT_EQ(ui.engine.time().targetFrameRate, 60);
    // 60 frames of 0.02 s make 1.2 s, enough for two full half-second windows. Each holds 25
    // frames, and 25 / 0.5 = 50.
    for (int i = 0; i < 60; ++i) ui.engine.runFrame(0.02f);
    EXPECT_NEAR(counter->fps(), 50, 0.01f);
    auto* label = ui.engine.scene().find("show_fps");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<engine::Text>()->text(), "FPS:50.00");
}

TEST(ScreenShotTest, PCopiesTheDrawnScreenIntoItsImage) {
    engine::Engine engine;
    // Declared after the engine it is opened with, so it is destroyed before it.
    render_test::GlWindow window;
    std::string why;
    if (!window.open(engine, why)) GTEST_SKIP() << why;
    engine::GameObject* canvas = engine.scene().createGameObject("Canvas");
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>();
    engine::GameObject* backdrop = engine.scene().createGameObject("Backdrop", &canvas->transform());
    backdrop->addComponent<engine::RectTransform>()->stretchToParent();
    backdrop->addComponent<engine::Image>()->setColor({1, 0, 0, 1});
    engine::GameObject* thumb = engine.scene().createGameObject("Thumb", &canvas->transform());
    thumb->addComponent<engine::RectTransform>()->setSizeDelta({10, 10});
    auto* img = thumb->addComponent<engine::Image>();
    wakeWith<ScreenShot>(thumb, [&](ScreenShot& s) { s.img = engine::Ref<engine::Image>(img); });
    window.frames(engine, 2);
    EXPECT_FALSE(img->hasSprite());

    window.backend.pollEvents(engine);
    // The key is set after polling and directly before the frame, so that frame sees it held down.
    engine.input().setKey('p', true);
    engine.runFrame(1.0f / 60.0f);
    ASSERT_TRUE(img->hasSprite());
    const engine::Texture& shot = *img->sprite()->texture;
    EXPECT_EQ(shot.width(), engine.app().screenWidth);
    EXPECT_EQ(shot.height(), engine.app().screenHeight);
    // Pixel (2, 2) is far from the 10 x 10 thumb in the middle, so it shows the red backdrop. The
    // bounds are loose to allow for small differences in drawing.
    const engine::Color32 corner = shot.getPixel(2, 2);
    EXPECT_GT(corner.r, 200);
    EXPECT_LT(corner.g, 40);
}

} // namespace
