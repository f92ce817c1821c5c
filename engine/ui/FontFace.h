#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One typeface from a TrueType file (or one face of a collection). Metrics
// are per em: multiply by the font size.
class FontFace {
public:
    // A coverage picture of one glyph, top row first, placed by its
    // bottom-left corner relative to the pen on the baseline (y up).
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int bottom = 0;
        std::vector<std::uint8_t> coverage;
    };

    // Null when the file cannot be read or holds no face at that index.
    static std::shared_ptr<FontFace> load(const std::string& path, int faceIndex = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    // 0 when the face has no glyph for the character.
    int glyphIndex(char32_t codepoint) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative: below the baseline
    float lineGap() const { return lineGap_; }
    float advance(int glyph) const;
    float kerning(int left, int right) const;
    Bitmap rasterize(int glyph, float pixelSize) const;

private:
    struct Impl;
    FontFace(std::string path, std::unique_ptr<Impl> impl);

    std::string path_;
    std::unique_ptr<Impl> impl_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

} // namespace engine
