/*
 * Looks up and rasterizes characters through an ordered list of font faces. glyphFor() picks a
 * face and a glyph index, and the per-glyph methods take that pair; ascent, descent and line
 * height come from the first face alone. Bitmaps are kept in the atlas by face, glyph and pixel
 * size, filled either directly by rasterized() or in two steps, by running a rasterJob() and
 * giving its result to addRasterized().
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kLatinPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLatinBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kCjkPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::shared_ptr<Font> makeDefault(const char* latinPath) {
    std::vector<std::shared_ptr<FontFace>> faces;
    for (const char* path : {latinPath, kCjkPath}) {
        if (auto face = FontFace::load(path))
            faces.push_back(std::move(face));
        else
            Log::warning(std::string("UI font missing: ") + path);
    }
    return std::make_shared<Font>(std::move(faces));
}

} // namespace

Font::Font(std::vector<std::shared_ptr<FontFace>> faces) : faces_(std::move(faces)) {
    std::erase(faces_, nullptr);
}

std::shared_ptr<Font> Font::load(const std::string& path, int faceIndex) {
    auto face = FontFace::load(path, faceIndex);
    if (!face) return nullptr;
    return std::make_shared<Font>(std::vector<std::shared_ptr<FontFace>>{std::move(face)});
}

std::shared_ptr<Font> Font::defaultFont() {
    // Made once and shared, so a fallback added to it shows up for all who hold it.
    static std::shared_ptr<Font> font = makeDefault(kLatinPath);
    return font;
}

std::shared_ptr<Font> Font::defaultBoldFont() {
    static std::shared_ptr<Font> font = makeDefault(kLatinBoldPath);
    return font;
}

void Font::addFallback(std::shared_ptr<FontFace> face) {
    if (face) faces_.push_back(std::move(face));
}

void Font::addFallbacks(const Font& other) {
    for (const auto& face : other.faces_) faces_.push_back(face);
}

// Index 0 means a face lacks the character. If all of them lack it, glyph 0 of the first face is
// returned; face -1 means there are no faces and has to be tested before an atlas key is built.
Font::Glyph Font::glyphFor(char32_t codepoint) const {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (int index = faces_[i]->glyphIndex(codepoint)) return {static_cast<int>(i), index};
    return {faces_.empty() ? -1 : 0, 0};
}

bool Font::hasGlyph(char32_t codepoint) const { return glyphFor(codepoint).index != 0; }

float Font::ascent() const { return faces_.empty() ? 0 : faces_.front()->ascent(); }

float Font::descent() const { return faces_.empty() ? 0 : faces_.front()->descent(); }

float Font::lineHeight() const {
    if (faces_.empty()) return 0;
    const FontFace& f = *faces_.front();
    return f.ascent() - f.descent() + f.lineGap();
}

float Font::advance(Glyph g) const { return g.face < 0 ? 0 : face(g.face).advance(g.index); }

float Font::kerning(Glyph left, Glyph right) const {
    // Glyph indices belong to their own face, so a pair from two faces gets no kerning.
    if (left.face < 0 || left.face != right.face) return 0;
    return face(left.face).kerning(left.index, right.index);
}

std::uint64_t Font::atlasKey(Glyph g, int pixelSize) {
    // Face from bit 48, glyph index from bit 16, size in the low 16 bits: face 1, glyph 5 at 32
    // pixels is (1 << 48) + 327712.
    return (static_cast<std::uint64_t>(g.face) << 48) | (static_cast<std::uint64_t>(g.index) << 16) |
           static_cast<std::uint64_t>(pixelSize & 0xFFFF);
}

const GlyphAtlas::Entry& Font::rasterized(Glyph g, int pixelSize) {
    static const GlyphAtlas::Entry kBlank;
    if (g.face < 0) return kBlank;
    const std::uint64_t key = atlasKey(g, pixelSize);
    if (const GlyphAtlas::Entry* e = atlas_.find(key)) return *e;
    return atlas_.add(key, face(g.face).rasterize(g.index, static_cast<float>(pixelSize)));
}

bool Font::isRasterized(Glyph g, int pixelSize) const {
    return g.face < 0 || atlas_.find(atlasKey(g, pixelSize)) != nullptr;
}

std::function<FontFace::Bitmap()> Font::rasterJob(Glyph g, int pixelSize) const {
    if (g.face < 0) return [] { return FontFace::Bitmap{}; };
    // The job holds the face itself and neither the font nor the atlas, so it can outlive this
    // font.
    return [face = faces_.at(static_cast<size_t>(g.face)), index = g.index, pixelSize] {
        return face->rasterize(index, static_cast<float>(pixelSize));
    };
}

void Font::addRasterized(Glyph g, int pixelSize, const FontFace::Bitmap& bitmap) {
    // If rasterized() made the glyph while the job was pending, that entry stays and this bitmap
    // is dropped.
    if (!isRasterized(g, pixelSize)) atlas_.add(atlasKey(g, pixelSize), bitmap);
}

} // namespace engine
