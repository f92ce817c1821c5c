#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    std::shared_ptr<Font> font;
    float fontSize = 36; // canvas units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    // Break lines to the rect's width: at spaces, between Chinese characters,
    // and inside a word only when the word alone is too wide.
    bool wrap = true;
    // Drop the lines that do not fit the rect's height.
    bool truncate = true;
};

// Text placed in a rect, in canvas units. Measures come from font metrics
// only, so layout is the same with or without a screen.
class TextLayout {
public:
    struct PlacedGlyph {
        Font::Glyph glyph;
        Vec2 pen{0}; // on the baseline, relative to the rect's top-left corner
    };
    struct Line {
        int firstGlyph = 0;
        int glyphCount = 0;
        float width = 0; // trailing spaces excluded
    };

    // rectSize may be 0 on an axis that should not constrain (measuring).
    static TextLayout build(std::u32string_view text, const TextSettings& settings, Vec2 rectSize);

    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    const std::vector<Line>& lines() const { return lines_; }
    // Lines laid out, kept or not: for checking whether the text fits.
    int lineCountBeforeTruncation() const { return allLines_; }
    // The widest line, and the height of all lines laid out.
    float width() const { return width_; }
    float height() const { return height_; }
    float lineHeight() const { return lineHeight_; }

    // Glyph quads for the rect (x, y of its bottom-left relative to the
    // pivot, width, height), rasterised for pixelsPerUnit screen pixels per
    // unit.
    void appendQuads(Vec4 rect, float pixelsPerUnit, std::vector<UiMeshQuad>& out) const;
    // The pixel size appendQuads rasterises at for pixelsPerUnit (0: none).
    int rasterPixels(float pixelsPerUnit) const;
    const std::shared_ptr<Font>& font() const { return font_; }

private:
    std::shared_ptr<Font> font_;
    float fontSize_ = 0;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<Line> lines_;
    int allLines_ = 0;
    float width_ = 0, height_ = 0, lineHeight_ = 0;
};

} // namespace engine
