/*
 * Packs glyph bitmaps into square pages along shelves, rows filled left to right and stacked
 * upwards. add() has reserve() pick a spot on the last page, copies the coverage there and records
 * the place under the key, which find() looks up. New pixels wait in the page until applyChanges()
 * passes them on, so call it after adding and before drawing.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int kPadding = 1; // keeps filtering from bleeding in a neighbour
}

const GlyphAtlas::Entry* GlyphAtlas::find(std::uint64_t key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool GlyphAtlas::reserve(int w, int h, int& x, int& y) {
    const int needed = std::max(w, h) + 2 * kPadding;
    // Refused before any cursor moves; add() then stores an entry without a texture.
    if (needed > std::max(pageSize_, kMaxPageSize)) return false;
    const int side = pages_.empty() ? 0 : pages_.back()->width();
    bool fresh = needed > side;
    if (!fresh && shelfX_ + w + kPadding > side) {
        // The row is full, so the next shelf starts above its tallest glyph, whose height plus
        // padding is in shelfHeight_.
        shelfY_ += shelfHeight_;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    if (fresh || shelfY_ + h + 2 * kPadding > side) {
        // With 256 pages a glyph 300 wide needs 302 and gets a side of 512. Later glyphs follow on
        // this page; room left on the one before is not used again.
        int size = pageSize_;
        while (size < needed) size *= 2;
        pages_.push_back(std::make_shared<Texture>(size, size, Color32{255, 255, 255, 0}));
        pages_.back()->name = "GlyphAtlas";
        dirty_.push_back(true);
        shelfX_ = kPadding;
        shelfY_ = kPadding;
        shelfHeight_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

const GlyphAtlas::Entry& GlyphAtlas::add(std::uint64_t key, const FontFace::Bitmap& b) {
    Entry entry;
    entry.offset = Vec2(static_cast<float>(b.left), static_cast<float>(b.bottom));
    entry.size = Vec2(static_cast<float>(b.width), static_cast<float>(b.height));
    int x = 0, y = 0;
    if (b.width > 0 && b.height > 0 && reserve(b.width, b.height, x, y)) {
        Texture& page = *pages_.back();
        const auto side = static_cast<size_t>(page.width());
        std::vector<Color32>& pixels = page.mutablePixels();
        for (int row = 0; row < b.height; ++row) {
            // Bitmaps are top row first; textures count rows from the bottom.
            const int ty = y + b.height - 1 - row;
            Color32* out = &pixels[static_cast<size_t>(ty) * side + static_cast<size_t>(x)];
            const std::uint8_t* in = &b.coverage[static_cast<size_t>(row) * static_cast<size_t>(b.width)];
            for (int col = 0; col < b.width; ++col) out[col] = Color32{255, 255, 255, in[col]};
        }
        dirty_.back() = true;
        auto size = static_cast<float>(side);
        entry.texture = pages_.back();
        entry.uv = Vec4(x / size, y / size, (x + b.width) / size, (y + b.height) / size);
    }
    // Blank and oversized glyphs are stored too, so find() knows them next time. References into
    // an unordered_map survive later insertions.
    return entries_[key] = entry;
}

void GlyphAtlas::applyChanges() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!dirty_[i]) continue;
        pages_[i]->apply();
        dirty_[i] = false;
    }
}

} // namespace engine
