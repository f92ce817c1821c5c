#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

// A typeface with fallbacks: each character is drawn by the first face that
// has it, so Latin text uses DejaVu Sans and Chinese the CJK face. Glyphs are
// rasterised per pixel size into the font's own atlas on first use.
class Font {
public:
    // Which face draws a character, and its glyph there.
    struct Glyph {
        int face = -1; // -1: no face at all
        int index = 0;
    };

    explicit Font(std::vector<std::shared_ptr<FontFace>> faces);
    // Null when the file cannot be read as a font.
    static std::shared_ptr<Font> load(const std::string& path, int faceIndex = 0);
    // DejaVu Sans (regular or bold) with the CJK font behind it. Shared; a
    // machine without the fonts gets a font that draws nothing.
    static std::shared_ptr<Font> defaultFont();
    static std::shared_ptr<Font> defaultBoldFont();

    void addFallback(std::shared_ptr<FontFace> face);
    // Appends the other font's faces: a font loaded from the assets still
    // draws Chinese through the default font's CJK face.
    void addFallbacks(const Font& other);
    int faceCount() const { return static_cast<int>(faces_.size()); }
    const FontFace& face(int i) const { return *faces_.at(static_cast<size_t>(i)); }

    // The first face with the character; failing all, the first face's
    // missing-glyph box.
    Glyph glyphFor(char32_t codepoint) const;
    bool hasGlyph(char32_t codepoint) const;

    // Per em, from the first face, so lines keep one height whatever faces
    // their characters come from.
    float ascent() const;
    float descent() const;
    float lineHeight() const;
    float advance(Glyph glyph) const;
    // Kerning applies only between glyphs of one face.
    float kerning(Glyph left, Glyph right) const;

    // The glyph's atlas entry at a pixel size, rasterised on first use.
    // Call atlas().applyChanges() once the text is laid out.
    const GlyphAtlas::Entry& rasterized(Glyph glyph, int pixelSize);
    // Whether rasterized() has the glyph at that size already (a missing
    // face's glyph counts as made: it draws nothing).
    bool isRasterized(Glyph glyph, int pixelSize) const;
    // What rasterized() would draw, as a job that may run on any thread (a
    // face is only read once loaded) and touches no atlas; addRasterized()
    // then puts its picture in, on the thread that draws, unless the glyph
    // is there by then.
    std::function<FontFace::Bitmap()> rasterJob(Glyph glyph, int pixelSize) const;
    void addRasterized(Glyph glyph, int pixelSize, const FontFace::Bitmap& bitmap);
    GlyphAtlas& atlas() { return atlas_; }
    const GlyphAtlas& atlas() const { return atlas_; }

private:
    static std::uint64_t atlasKey(Glyph glyph, int pixelSize);

    std::vector<std::shared_ptr<FontFace>> faces_;
    GlyphAtlas atlas_;
};

} // namespace engine
