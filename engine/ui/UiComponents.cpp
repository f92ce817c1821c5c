/*
 * Tells the component registry how to build UI components from named fields. It registers the enum
 * names, then a loader for font files, then each component type with a table from field name to
 * setter. Because the fields are bound to setters rather than to members, the limits and layout
 * invalidation in those setters hold for loaded values too, as with Text::setFontSize().
 */
#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The strings are the spellings used in data and are separate from the enumerators. Renaming an
// enumerator in code therefore need not change any data, while changing a string does. A new
// enumerator needs an entry here before it can be given by name.
void registerEnums(ComponentRegistry& registry) {
    registry.addEnum<CanvasMatch>({{"WidthOrHeight", CanvasMatch::WidthOrHeight},
                                   {"Expand", CanvasMatch::Expand},
                                   {"Shrink", CanvasMatch::Shrink}});
    registry.addEnum<ImageType>(
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    registry.addEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                  {"Vertical", FillMethod::Vertical},
                                  {"Radial360", FillMethod::Radial360}});
    // These are matched by name, but TextLayout::build() derives row and column from the numeric
    // values, so the order in the enum itself still matters.
    registry.addEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                  {"UpperCenter", TextAnchor::UpperCenter},
                                  {"UpperRight", TextAnchor::UpperRight},
                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                  {"MiddleRight", TextAnchor::MiddleRight},
                                  {"LowerLeft", TextAnchor::LowerLeft},
                                  {"LowerCenter", TextAnchor::LowerCenter},
                                  {"LowerRight", TextAnchor::LowerRight}});
    registry.addEnum<FontStyle>({{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
    registry.addEnum<HorizontalWrap>(
        {{"Wrap", HorizontalWrap::Wrap}, {"Overflow", HorizontalWrap::Overflow}});
    registry.addEnum<VerticalWrap>(
        {{"Truncate", VerticalWrap::Truncate}, {"Overflow", VerticalWrap::Overflow}});
}

void registerFontLoaders() {
    auto loadFont = [](const ResourceFile& file) -> std::shared_ptr<Font> {
        auto font = Font::load(file.file.string());
        // A failed load gives null, which is passed on to the caller without touching the
        // fallbacks. The regular default font supplies them for bold files as well.
        if (font) font->addFallbacks(*Font::defaultFont());
        return font;
    };
    // One loader serves the three extensions; another font format needs its extension added here.
    for (const char* extension : {".ttf", ".otf", ".ttc"}) Resources::addLoader<Font>(extension, loadFont);
}

} // namespace

void registerUiComponents(ComponentRegistry& registry) {
    registerEnums(registry);
    registerFontLoaders();

    registry.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::setReferenceResolution)
        .field("match", &Canvas::setMatch)
        .field("matchWidthOrHeight", &Canvas::setMatchWidthOrHeight)
        .field("sortOrder", &Canvas::setSortOrder);
    // "size" is bound to setSizeDelta(), not to setSize(). With anchors at 0 and 1, a size of -20
    // in a parent 400 wide gives 380. setSize() would read the current parent and anchors, so its
    // result would depend on when each field was applied. There is no position field, because the
    // position lives in the object's Transform.
    registry.add<RectTransform>("RectTransform")
        .field("size", &RectTransform::setSizeDelta)
        .field("anchorMin", &RectTransform::setAnchorMin)
        .field("anchorMax", &RectTransform::setAnchorMax)
        .field("pivot", &RectTransform::setPivot);
    // "color" and "raycastTarget" belong to Graphic but are listed again for each graphic type
    // here, so a new field on Graphic has to be added to Image, RawImage and Text separately.
    registry.add<Image>("Image")
        .field("color", &Graphic::setColor)
        .field("raycastTarget", &Graphic::setRaycastTarget)
        .field("sprite", &Image::setSprite)
        .field("type", &Image::setType)
        .field("fillMethod", &Image::setFillMethod)
        .field("fillAmount", &Image::setFillAmount)
        .field("fillOrigin", &Image::setFillOrigin)
        .field("fillClockwise", &Image::setFillClockwise)
        .field("preserveAspect", &Image::setPreserveAspect)
        .field("border", &Image::setBorder)
        .field("fillCenter", &Image::setFillCenter)
        .field("pixelsPerUnit", &Image::setPixelsPerUnit);
    // Setting a texture does not resize the element: the size stays with RectTransform unless
    // setNativeSize() is called. Without "uvRect" the window is (0, 0, 1, 1), the whole texture.
    registry.add<RawImage>("RawImage")
        .field("color", &Graphic::setColor)
        .field("raycastTarget", &Graphic::setRaycastTarget)
        .field("texture", &RawImage::setTexture)
        .field("uvRect", &RawImage::setUvRect);
    // The fields can be applied in any order, since each setter only stores its value and marks
    // the layout as changed. Even a best-fit minimum above the maximum works, because fitSize()
    // sorts the two.
    registry.add<Text>("Text")
        .field("color", &Graphic::setColor)
        .field("raycastTarget", &Graphic::setRaycastTarget)
        .field("text", &Text::setText)
        .field("font", &Text::setFont)
        .field("fontSize", &Text::setFontSize)
        .field("fontStyle", &Text::setFontStyle)
        .field("alignment", &Text::setAlignment)
        .field("lineSpacing", &Text::setLineSpacing)
        .field("horizontalOverflow", &Text::setHorizontalOverflow)
        .field("verticalOverflow", &Text::setVerticalOverflow)
        .field("bestFit", &Text::setBestFit)
        .field("bestFitMinSize", &Text::setBestFitMinSize)
        .field("bestFitMaxSize", &Text::setBestFitMaxSize);
    registry.add<Button>("Button")
        .field("interactable", &Button::setInteractable)
        .field("targetGraphic", &Button::setTargetGraphic)
        .field("normalColor", &Button::setNormalColor)
        .field("pressedColor", &Button::setPressedColor)
        .field("disabledColor", &Button::setDisabledColor)
        .field("fadeSeconds", &Button::setFadeSeconds);
    registry.add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::setAlpha)
        .field("interactable", &CanvasGroup::setInteractable)
        .field("blocksRaycasts", &CanvasGroup::setBlocksRaycasts);
    // The class has no state, so there are no fields to bind; having the component on an object is
    // the whole setting.
    registry.add<RectMask>("RectMask");
}

} // namespace engine
