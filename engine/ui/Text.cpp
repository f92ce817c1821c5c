/*
 * Holds a string with its type settings and turns them into glyph quads through TextLayout.
 * Setters that affect layout raise version_, and cachedLayout() rebuilds only when that number or
 * the rect size differs from the last build. The measuring methods build throwaway layouts of
 * their own, so they leave the cache alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {

void Text::setText(std::string text) {
    // Setting the same text again keeps the cached layout.
    if (text == text_) return;
    text_ = std::move(text);
    codepoints_ = decodeUtf8(text_);
    changed();
}

std::shared_ptr<Font> Text::font() const {
    if (font_) return font_;
    return fontStyle_ == FontStyle::Bold ? Font::defaultBoldFont() : Font::defaultFont();
}

void Text::setFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    changed();
}

void Text::setFontSize(int size) {
    // A size of 0 is allowed and gives an empty layout.
    fontSize_ = std::max(size, 0);
    changed();
}

void Text::setFontStyle(FontStyle style) {
    fontStyle_ = style;
    changed();
}

void Text::setAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    changed();
}

void Text::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    changed();
}

void Text::setHorizontalOverflow(HorizontalWrap mode) {
    horizontalOverflow_ = mode;
    changed();
}

void Text::setVerticalOverflow(VerticalWrap mode) {
    verticalOverflow_ = mode;
    changed();
}

void Text::setBestFit(bool enabled) {
    bestFit_ = enabled;
    changed();
}

void Text::setBestFitMinSize(int size) {
    // At least 1, because size 0 would build an empty layout, which passes as fitting.
    bestFitMin_ = std::max(size, 1);
    changed();
}

void Text::setBestFitMaxSize(int size) {
    bestFitMax_ = std::max(size, 1);
    changed();
}

Vec2 Text::currentRectSize() const {
    const RectTransform* rt = rectTransform();
    // A zero size counts as no limit for wrapping and truncation in TextLayout::build().
    return rt ? rt->size() : Vec2(0);
}

TextSettings Text::settings(int size) const {
    TextSettings s;
    s.font = font();
    s.fontSize = static_cast<float>(size);
    s.alignment = alignment_;
    s.lineSpacing = lineSpacing_;
    s.wrap = horizontalOverflow_ == HorizontalWrap::Wrap;
    s.truncate = verticalOverflow_ == VerticalWrap::Truncate;
    return s;
}

int Text::fitSize(Vec2 rectSize) const {
    auto fits = [&](int size) {
        TextSettings s = settings(size);
        s.truncate = false;
        TextLayout l = TextLayout::build(codepoints_, s, rectSize);
        return l.height() <= rectSize.y + 1e-3f && l.width() <= rectSize.x + 1e-3f;
    };
    // Fitting shrinks monotonically with size, so search for the largest.
    int lo = std::min(bestFitMin_, bestFitMax_), hi = std::max(bestFitMin_, bestFitMax_);
    // When even the smallest size overflows it is used anyway, and the overflow settings decide
    // what shows.
    if (!fits(lo)) return lo;
    while (lo < hi) {
        // Rounding up keeps the search moving: with lo 10 and hi 11, rounding down would try 10
        // again and again.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

const TextLayout& Text::cachedLayout(Vec2 rectSize) const {
    // version_ starts at 1 and cachedVersion_ at 0, so the first call builds.
    if (cachedVersion_ != version_ || cachedSize_ != rectSize) {
        int size = bestFit_ ? fitSize(rectSize) : fontSize_;
        cached_ = TextLayout::build(codepoints_, settings(size), rectSize);
        cachedVersion_ = version_;
        cachedSize_ = rectSize;
    }
    return cached_;
}

// With best fit on, each call runs the whole search again.
int Text::usedFontSize() const { return bestFit_ ? fitSize(currentRectSize()) : fontSize_; }

float Text::preferredWidth() const {
    // Measured at fontSize_ even when best fit is on.
    TextSettings s = settings(fontSize_);
    s.wrap = false;
    return TextLayout::build(codepoints_, s, Vec2(0)).width();
}

float Text::preferredHeight() const {
    TextSettings s = settings(fontSize_);
    s.truncate = false;
    return TextLayout::build(codepoints_, s, Vec2(currentRectSize().x, 0)).height();
}

TextLayout Text::layout() const { return cachedLayout(currentRectSize()); }

void Text::buildMesh(Vec4 rect, float pixelsPerUnit, std::vector<UiMeshQuad>& out) {
    cachedLayout(Vec2(rect.z, rect.w)).appendQuads(rect, pixelsPerUnit, out);
}

} // namespace engine
