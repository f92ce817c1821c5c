#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontFace.h"

namespace engine {

// Rasterised glyphs packed into textures (pages) as text asks for them. A
// page is white with the glyph coverage in alpha; when one is full a new
// page starts, so glyphs never move once packed. Pages are small, as a
// screen of text needs a few hundred glyphs at most; a glyph too large for
// one gets a page of the smallest power-of-two side it fits in, up to
// kMaxPageSize (a larger glyph is not drawn).
class GlyphAtlas {
public:
    struct Entry {
        std::shared_ptr<Texture> texture; // null for blank glyphs (spaces)
        Vec4 uv{0, 0, 0, 0};              // u0, v0, u1, v1
        Vec2 offset{0};                   // pixels from the pen to the bottom-left corner
        Vec2 size{0};                     // pixels
    };

    static constexpr int kMaxPageSize = 1024;

    explicit GlyphAtlas(int pageSize = 256) : pageSize_(pageSize) {}

    const Entry* find(std::uint64_t key) const;
    const Entry& add(std::uint64_t key, const FontFace::Bitmap& bitmap);
    // Marks the pages written since the last call as changed for the renderer.
    void applyChanges();

    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    int glyphCount() const { return static_cast<int>(entries_.size()); }

private:
    bool reserve(int width, int height, int& x, int& y);

    int pageSize_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<bool> dirty_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

} // namespace engine
