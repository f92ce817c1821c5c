#pragma once

#include <cstddef>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Font.h"

namespace engine {

class Text;

// Glyphs rasterised before the text that needs them is first drawn: their
// pictures are drawn on the background workers, then put into their fonts'
// atlases a few a frame on the main thread, so that no frame rasterises.
// Once all are in, the atlas pages they went into are uploaded ahead (in a
// window), so that no frame that draws them copies a page either.
class GlyphsAhead {
public:
    // Asks for the glyphs text would rasterise drawn in rect at
    // pixelsPerUnit (Graphic::buildMesh), and for the characters of extra at
    // the same size; those already in the atlas, or asked for, are skipped.
    // Their pictures are started on the workers at once.
    void add(const Text& text, Vec4 rect, float pixelsPerUnit, std::u32string_view extra);
    // Puts up to `budget` more of the pictures drawn into their atlases, in
    // the order asked for; true once every one is in.
    bool place(int budget);
    bool done() const { return next_ == glyphs_.size(); }

private:
    struct Glyph {
        std::shared_ptr<Font> font;
        Font::Glyph glyph;
        int pixelSize;
        std::future<FontFace::Bitmap> bitmap;
    };

    void uploadWrittenPages();

    std::vector<Glyph> glyphs_;
    std::size_t next_ = 0;
    std::vector<std::shared_ptr<Font>> written_; // whose atlases took glyphs, until their pages are asked up
};

} // namespace engine
