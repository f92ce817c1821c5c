/*
 * Queues glyph pictures on the background workers and moves them into the font atlases in the
 * order asked. add() appends to glyphs_, and place(), called repeatedly, advances next_ through it
 * until both ends meet. An add() after that makes done() false again if it queues anything.
 */
#include "engine/ui/GlyphsAhead.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/Renderer.h"
#include "engine/render/UploadList.h"
#include "engine/ui/Text.h"

namespace engine {

void GlyphsAhead::add(const Text& text, Vec4 rect, float pixelsPerUnit, std::u32string_view extra) {
    const TextLayout& layout = text.layoutFor(Vec2(rect.z, rect.w));
    const std::shared_ptr<Font>& font = layout.font();
    const int pixels = layout.rasterPixels(pixelsPerUnit);
    if (!font || pixels == 0) return;
    auto ask = [&](Font::Glyph glyph) {
        // Placed entries have given up their font and no longer match the scan below, but this
        // check catches them, as their glyphs are in the atlas.
        if (font->isRasterized(glyph, pixels)) return;
        const bool asked = std::any_of(glyphs_.begin(), glyphs_.end(), [&](const Glyph& g) {
            return g.font == font && g.glyph.face == glyph.face && g.glyph.index == glyph.index && g.pixelSize == pixels;
        });
        if (!asked)
            glyphs_.push_back({font, glyph, pixels, WorkerPool::background().submit(font->rasterJob(glyph, pixels))});
    };
    for (const TextLayout::PlacedGlyph& placed : layout.glyphs()) ask(placed.glyph);
    for (char32_t c : extra) ask(font->glyphFor(c));
}

bool GlyphsAhead::place(int budget) {
    std::vector<Font*> changed;
    for (; next_ < glyphs_.size() && budget > 0; ++next_, --budget) {
        Glyph& g = glyphs_[next_];
        // Never waits: a picture still being drawn ends this call, even if later ones are ready,
        // and the next call resumes here.
        if (g.bitmap.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
        g.font->addRasterized(g.glyph, g.pixelSize, g.bitmap.get());
        if (std::find(changed.begin(), changed.end(), g.font.get()) == changed.end()) changed.push_back(g.font.get());
        if (std::find(written_.begin(), written_.end(), g.font) == written_.end()) written_.push_back(g.font);
        // written_ holds the font by now, which keeps the raw pointers in changed valid.
        g.font.reset();
    }
    for (Font* font : changed) font->atlas().applyChanges();
    if (done() && !written_.empty()) uploadWrittenPages();
    return done();
}

// Lists all pages of each written font's atlas. Without a renderer nothing is uploaded, but the
// fonts are still released.
void GlyphsAhead::uploadWrittenPages() {
    // Once, when every glyph is in, rather than as each page fills.
    if (auto* renderer = Engine::current().findSubsystem<Renderer>()) {
        UploadList pages;
        for (const auto& font : written_)
            for (const auto& page : font->atlas().pages()) pages.add(page);
        renderer->uploadAhead(pages);
    }
    written_.clear();
}

} // namespace engine
