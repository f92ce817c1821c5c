/*
 * Breaks text into positioned glyphs and later turns them into textured quads. build() measures
 * the characters, groups them into tokens, fills lines greedily, drops lines that do not fit and
 * aligns the rest. appendQuads() then picks a pixel size and fetches the glyph images, so one
 * layout can be drawn at different scales.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// 0x3000 is the full-width space of CJK text. It also falls in the range of breaksAnywhere(), but
// build() takes the token kind from this test, so it is treated as a space.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces, where a line may break between any two
// characters.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Glyphs are rasterised at a few sizes only, so a pulsing counter does not
// fill the atlas with one copy per frame.
int rasterPixelSize(float pixels) {
    // Written as a negation so that NaN gives 0 too, which means nothing is drawn.
    if (!(pixels > 0.5f)) return 0;
    int p = static_cast<int>(std::ceil(pixels));
    // Steps grow with size: 33 becomes 36, 70 becomes 72 and 129 becomes 144. Rounding up means
    // glyph images are shrunk rather than enlarged, until the cap of 256.
    int step = p <= 32 ? 1 : p <= 64 ? 4 : p <= 128 ? 8 : 16;
    return std::min((p + step - 1) / step * step, 256);
}

struct Item {
    char32_t c;
    Font::Glyph glyph;
    float advance; // kerning with the previous item of its word included
};

enum class TokenKind { Word, Space, Newline };

// begin and end index the items, end excluded. A Newline has begin equal to end, since it adds no
// item.
struct Token {
    TokenKind kind;
    int begin, end; // items
    float width;
};

} // namespace

TextLayout TextLayout::build(std::u32string_view text, const TextSettings& s, Vec2 rectSize) {
    TextLayout out;
    out.font_ = s.font;
    out.fontSize_ = s.fontSize;
    if (!s.font || s.font->faceCount() == 0 || s.fontSize <= 0 || text.empty()) return out;
    const Font& font = *s.font;
    const float size = s.fontSize;
    out.lineHeight_ = font.lineHeight() * size * s.lineSpacing;

    std::vector<Item> items;
    std::vector<Token> tokens;
    for (char32_t c : text) {
        // Dropping carriage returns makes a CR LF pair a single line break.
        if (c == U'\r') continue;
        int at = static_cast<int>(items.size());
        if (c == U'\n') {
            tokens.push_back({TokenKind::Newline, at, at, 0});
            continue;
        }
        Font::Glyph g = font.glyphFor(c);
        float advance = font.advance(g) * size;
        TokenKind kind = isSpace(c) ? TokenKind::Space : TokenKind::Word;
        // Only neighbouring characters of a spaced script share a token; each space and each CJK
        // character gets its own. A last token of kind Word also guarantees that items.back()
        // exists.
        bool joins = kind == TokenKind::Word && !tokens.empty() && tokens.back().kind == TokenKind::Word &&
                     !breaksAnywhere(c) && !breaksAnywhere(items.back().c);
        if (joins) {
            advance += font.kerning(items.back().glyph, g) * size;
            tokens.back().end = at + 1;
            tokens.back().width += advance;
        } else {
            tokens.push_back({kind, at, at + 1, advance});
        }
        items.push_back({c, g, advance});
    }

    // Lines as runs of (item, pen x).
    struct RawLine {
        std::vector<std::pair<int, float>> placed;
        float width = 0;
    };
    // Starting with one line means that text ending in a newline has an empty last line: "a" plus
    // a newline makes two.
    std::vector<RawLine> raw(1);
    const float maxWidth = s.wrap && rectSize.x > 0 ? rectSize.x : std::numeric_limits<float>::infinity();
    float x = 0;
    bool wrapped = false; // the current line began at a soft break
    auto breakLine = [&](bool soft) {
        raw.emplace_back();
        x = 0;
        wrapped = soft;
    };
    auto place = [&](int item) {
        raw.back().placed.emplace_back(item, x);
        x += items[static_cast<size_t>(item)].advance;
        // Width moves only on visible characters, so trailing spaces do not shift centred or
        // right-aligned lines, while leading ones still count.
        if (!isSpace(items[static_cast<size_t>(item)].c)) raw.back().width = x;
    };
    for (const Token& t : tokens) {
        switch (t.kind) {
        case TokenKind::Newline:
            breakLine(false);
            break;
        case TokenKind::Space:
            // Spaces at a soft break vanish, as a reader expects.
            if (wrapped && x == 0) break;
            // Spaces are placed without a width test, so those before a soft break may hang past
            // the edge of the old line.
            for (int i = t.begin; i < t.end; ++i) place(i);
            break;
        case TokenKind::Word:
            // At a width of 100, words of 60 and 70 land on two lines. The x > 0 test keeps an
            // overwide word from leaving an empty line before it.
            if (x > 0 && x + t.width > maxWidth) breakLine(true);
            for (int i = t.begin; i < t.end; ++i) {
                // A word wider than the whole line breaks where it must.
                if (x > 0 && x + items[static_cast<size_t>(i)].advance > maxWidth) breakLine(true);
                place(i);
            }
            break;
        }
    }

    out.allLines_ = static_cast<int>(raw.size());
    out.height_ = static_cast<float>(raw.size()) * out.lineHeight_;
    for (const RawLine& l : raw) out.width_ = std::max(out.width_, l.width);
    size_t kept = raw.size();
    // A height of 50 with lines of 20 keeps two, and a rect shorter than one line keeps none. The
    // small slack stops rounding from losing a line that fits exactly.
    if (s.truncate && rectSize.y > 0 && out.lineHeight_ > 0)
        kept = std::min(kept, static_cast<size_t>(std::floor((rectSize.y + 1e-3f) / out.lineHeight_)));

    // Relies on TextAnchor being listed row by row: MiddleRight is 5, so column 2 and row 1.
    // Reordering the enum would break alignment.
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    const float block = static_cast<float>(kept) * out.lineHeight_;
    // Distance down from the rect's top. It goes negative when untruncated text is too tall:
    // middle rows then spill both ways, lower rows upwards.
    const float top = row == 0 ? 0 : row == 1 ? (rectSize.y - block) * 0.5f : rectSize.y - block;
    for (size_t i = 0; i < kept; ++i) {
        const RawLine& l = raw[i];
        float left = column == 0 ? 0 : column == 1 ? (rectSize.x - l.width) * 0.5f : rectSize.x - l.width;
        float baseline = -(top + font.ascent() * size + static_cast<float>(i) * out.lineHeight_);
        Line line{static_cast<int>(out.glyphs_.size()), 0, l.width};
        for (auto [item, penX] : l.placed) {
            const Item& it = items[static_cast<size_t>(item)];
            out.glyphs_.push_back({it.glyph, Vec2(left + penX, baseline)});
            ++line.glyphCount;
        }
        out.lines_.push_back(line);
    }
    return out;
}

int TextLayout::rasterPixels(float pixelsPerUnit) const { return rasterPixelSize(fontSize_ * pixelsPerUnit); }

void TextLayout::appendQuads(Vec4 rect, float pixelsPerUnit, std::vector<UiMeshQuad>& out) const {
    if (!font_ || glyphs_.empty()) return;
    int pixels = rasterPixels(pixelsPerUnit);
    if (pixels == 0) return;
    // Undoes the rounding of the pixel size: 36 units at 1.5 pixels each ask for 54, rasterise at
    // 56, and each image pixel then covers 36/56 of a unit.
    const float unitsPerPixel = fontSize_ / static_cast<float>(pixels);
    const Vec2 topLeft(rect.x, rect.y + rect.w);
    for (const PlacedGlyph& g : glyphs_) {
        const GlyphAtlas::Entry& e = font_->rasterized(g.glyph, pixels);
        // The pen positions were fixed in build(), so a glyph without an image still keeps its
        // space.
        if (!e.texture) continue;
        Vec2 lo = topLeft + g.pen + e.offset * unitsPerPixel;
        Vec2 hi = lo + e.size * unitsPerPixel;
        UiMeshQuad q;
        q.corners = {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
        q.uvs = {Vec2(e.uv.x, e.uv.y), Vec2(e.uv.z, e.uv.y), Vec2(e.uv.z, e.uv.w), Vec2(e.uv.x, e.uv.w)};
        q.texture = e.texture;
        out.push_back(q);
    }
    font_->atlas().applyChanges();
}

} // namespace engine
