/*
 * Loads a UI panel from a JSON template on disk and checks that its fields reach the built
 * components and that the panel draws. The fixture writes the template, a picture and a font into
 * a temporary folder, points the global resource roots at it and registers the UI component types;
 * both steps have to come before the template is loaded and instantiated. One test then compares
 * fields with the JSON, and the other builds the draw list and checks the progress bar's width and
 * faded colour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// UIPanel stretches over the canvas because its anchors run from 0 to 1 with a size of 0. A
// component may be written as an object with fields or, as in List, as a bare type name. The
// targetGraphic value that starts with # is a path from the template's root to an object, here the
// button's own. The first test repeats many of these values, so a change here has to be made there
// too.
constexpr const char* kPanel = R"({
  "name": "Canvas",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920], "match": "WidthOrHeight",
                                  "matchWidthOrHeight": 1, "sortOrder": 2}}
  ],
  "children": [
    {"name": "UIPanel", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": true}}
      ],
      "children": [
        {"name": "Slider_progress", "position": [0, 800, 0], "components": [
            {"type": "RectTransform", "fields": {"size": [800, 40], "pivot": [0.5, 0.5]}},
            {"type": "Image", "fields": {"sprite": "Pictures/bar", "type": "Filled", "fillMethod": "Horizontal",
                                         "fillOrigin": 0, "fillAmount": 0.5, "color": "#FFCC00FF",
                                         "raycastTarget": false}}
        ]},
        {"name": "Btn_close", "position": [400, 800, 0], "components": [
            {"type": "RectTransform", "fields": {"size": [120, 120]}},
            {"type": "Image", "fields": {"sprite": "Pictures/bar", "type": "Sliced", "border": [4, 4, 4, 4]}},
            {"type": "Button", "fields": {"interactable": false, "targetGraphic": "#UIPanel/Btn_close",
                                          "disabledColor": [0.5, 0.5, 0.5, 0.5]}}
        ]},
        {"name": "CoinNum", "components": [
            {"type": "RectTransform", "fields": {"size": [400, 100]}},
            {"type": "Text", "fields": {"text": "1250 金币", "font": "Fonts/Latin", "fontSize": 48,
                                        "fontStyle": "Bold", "alignment": "MiddleRight", "lineSpacing": 1.2,
                                        "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow",
                                        "bestFit": true, "bestFitMinSize": 12, "bestFitMaxSize": 60}}
        ]},
        {"name": "Shot", "components": [
            "RectTransform",
            {"type": "RawImage", "fields": {"texture": "Pictures/bar", "uvRect": [0, 0, 0.5, 0.5]}}
        ]},
        {"name": "List", "components": ["RectTransform", "RectMask"]}
      ]}
  ]
})";

class UiComponentsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders; tests within one process share the path and rely on TearDown to remove it.
        root = std::filesystem::temp_directory_path() / ("ui_components_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Panels");
        std::filesystem::create_directories(root / "Pictures");
        std::filesystem::create_directories(root / "Fonts");
        std::ofstream(root / "Panels/Hud.json") << kPanel;
        Texture(32, 16, Color32{255, 255, 255, 255}).savePng((root / "Pictures/bar.png").string());
        // copy_file throws when the font is absent from the system or the target already exists,
        // which is why the folder of an earlier test must be gone by now.
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   root / "Fonts/Latin.ttf");
        Resources::setRoots({root});
        registerUiComponents(ComponentRegistry::instance());
        // 540 / 1080 and 960 / 1920 are both 0.5, so the canvas scale is half a pixel per unit
        // whichever side it matches.
        engine.app().screenWidth = 540;
        engine.app().screenHeight = 960;
    }
    void TearDown() override {
        // The roots are global and would otherwise still name the removed folder after this test.
        Resources::setRoots({});
        std::filesystem::remove_all(root);
    }
    // The path is relative to the canvas object and must name an existing child, as the result of
    // find is followed without a check.
    template <class T> T* at(GameObject* canvas, const char* path) {
        return canvas->transform().find(path)->gameObject().getComponent<T>();
    }

    std::filesystem::path root;
    Engine engine;
};

TEST_F(UiComponentsTest, TemplateBuildsTheUiWithEveryField) {
    assets_test::LogCapture log;
    GameObject* canvasObject = instantiate(Resources::load<Template>("Panels/Hud"));
    ASSERT_NE(canvasObject, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_TRUE(log.others.empty()) << log.others.front();

    Canvas* canvas = canvasObject->getComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->match(), CanvasMatch::WidthOrHeight);
    EXPECT_EQ(canvas->matchWidthOrHeight(), 1);
    EXPECT_EQ(canvas->sortOrder(), 2);

    EXPECT_EQ(at<RectTransform>(canvasObject, "UIPanel")->size(), Vec2(1080, 1920));
    EXPECT_FLOAT_EQ(at<CanvasGroup>(canvasObject, "UIPanel")->alpha(), 0.5f);

    Image* bar = at<Image>(canvasObject, "UIPanel/Slider_progress");
    ASSERT_TRUE(bar->hasSprite());
    EXPECT_EQ(bar->sprite()->pixelSize(), Vec2(32, 16));
    EXPECT_EQ(bar->type(), ImageType::Filled);
    EXPECT_EQ(bar->fillMethod(), FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    EXPECT_FALSE(bar->raycastTarget());
    // CC is 204, and 204 / 255 gives the 0.8 for green.
    EXPECT_EQ(bar->color(), Vec4(1, 0.8f, 0, 1));

    Button* close = at<Button>(canvasObject, "UIPanel/Btn_close");
    EXPECT_FALSE(close->interactable());
    EXPECT_EQ(close->targetGraphic(), at<Image>(canvasObject, "UIPanel/Btn_close"));
    EXPECT_EQ(close->colors().disabled, Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(at<Image>(canvasObject, "UIPanel/Btn_close")->border(), Vec4(4));

    Text* coins = at<Text>(canvasObject, "UIPanel/CoinNum");
    EXPECT_EQ(coins->text(), "1250 金币");
    EXPECT_EQ(coins->fontSize(), 48);
    EXPECT_EQ(coins->fontStyle(), FontStyle::Bold);
    EXPECT_EQ(coins->alignment(), TextAnchor::MiddleRight);
    EXPECT_FLOAT_EQ(coins->lineSpacing(), 1.2f);
    EXPECT_EQ(coins->horizontalOverflow(), HorizontalWrap::Overflow);
    EXPECT_EQ(coins->verticalOverflow(), VerticalWrap::Overflow);
    EXPECT_TRUE(coins->bestFit());
    EXPECT_EQ(coins->bestFitMinSize(), 12);
    EXPECT_EQ(coins->bestFitMaxSize(), 60);
    // The loaded font keeps the CJK face behind it.
    EXPECT_TRUE(coins->font()->hasGlyph(U'金'));

    EXPECT_EQ(at<RawImage>(canvasObject, "UIPanel/Shot")->uvRect(), Vec4(0, 0, 0.5f, 0.5f));
}

TEST_F(UiComponentsTest, TemplateUiDrawsThroughTheDrawList) {
    GameObject* canvasObject = instantiate(Resources::load<Template>("Panels/Hud"));
    ASSERT_NE(canvasObject, nullptr);
    auto quads = buildUiDrawList(engine.scene(), 540, 960);
    // Half the 800-unit bar, a nine-slice button, the glyphs of the text, the raw image.
    ASSERT_GE(quads.size(), 1u + 9u + 6u + 1u);
    // The canvas and UIPanel have no graphic of their own, so the bar comes first. Its 800 units
    // filled to one half leave 400, which is 200 pixels at scale 0.5.
    const UiQuad& bar = quads[0];
    EXPECT_NEAR(bar.corners[1].x - bar.corners[0].x, 400 * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(bar.color.w, 0.5f); // the group's alpha
}

} // namespace
