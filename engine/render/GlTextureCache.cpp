/*
 * Keeps a GL copy of each Texture that is drawn, keyed by its address and checked against a weak
 * owner and a version number. A frame's new pictures can first be decoded together by
 * decodeUploads; get then uploads whatever is new or changed and returns the GL name. Uploading
 * fills level 0, adds mipmaps for linearly filtered pictures and then lets go of the decoded
 * pixels. Entries leave through sweep once their owner is gone, or at once through release. Every
 * method that creates or deletes GL names needs the context current.
 */
#include "engine/render/GlTextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// The next smaller mipmap level: each texel the mean of the (up to) 2 x 2
// texels it covers.
std::vector<Color32> halve(const std::vector<Color32>& src, int w, int h, int& outW, int& outH) {
    // Rounds down but never below 1, so a 5 x 1 level becomes 2 x 1; the fifth column is then left
    // out of the means.
    outW = std::max(w / 2, 1);
    outH = std::max(h / 2, 1);
    std::vector<Color32> out(static_cast<size_t>(outW) * static_cast<size_t>(outH));
    // The clamp matters only where a side is already 1: the single row or column is then counted
    // twice.
    auto at = [&](int x, int y) -> const Color32& {
        return src[static_cast<size_t>(std::min(y, h - 1)) * static_cast<size_t>(w) +
                   static_cast<size_t>(std::min(x, w - 1))];
    };
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            const Color32 &a = at(2 * x, 2 * y), &b = at(2 * x + 1, 2 * y), &c = at(2 * x, 2 * y + 1),
                          &d = at(2 * x + 1, 2 * y + 1);
            // Adding 2 rounds to nearest: 1, 2, 2, 2 gives 9 / 4 = 2 rather than 1. The sum is
            // made in int, so four times 255 does not overflow.
            auto mean = [](int p, int q, int r, int s) { return static_cast<std::uint8_t>((p + q + r + s + 2) / 4); };
            out[static_cast<size_t>(y) * static_cast<size_t>(outW) + static_cast<size_t>(x)] =
                Color32{mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g), mean(a.b, b.b, c.b, d.b),
                        mean(a.a, b.a, c.a, d.a)};
        }
    return out;
}

// Mipmap levels 1 and on, made here rather than with glGenerateMipmap: the
// software rasteriser compiles a blit program for that on first use, which
// cost more than everything else before the first frame.
void uploadMipmaps(const Texture& t) {
    std::vector<Color32> level;
    const std::vector<Color32>* source = &t.pixels();
    int w = t.width(), h = t.height();
    // Runs down to 1 x 1, since mipmap filtering needs the full chain: 8 x 2 gives 4 x 1, 2 x 1
    // and 1 x 1.
    for (GLint n = 1; w > 1 || h > 1; ++n) {
        int nw = 0, nh = 0;
        // source may point at level here: halve fills a vector of its own, and level is replaced
        // only after it returns.
        level = halve(*source, w, h, nw, nh);
        source = &level;
        w = nw;
        h = nh;
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
}

} // namespace

// The one white texel stands in for a null texture and leaves a colour multiplied by it unchanged.
// The filter must be set, as GL's default one expects mipmaps.
GlTextureCache::GlTextureCache() {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

// An upload leaves the texture bound to the active unit while a hit binds nothing, so callers must
// bind the returned name themselves.
GLuint GlTextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white_;
    Entry& e = textures_[texture.get()];
    // A new Texture can get the address of a destroyed one. The owner check catches that, and the
    // old GL texture is dropped with its size and version.
    if (e.owner.lock() != texture) {
        if (e.id) glDeleteTextures(1, &e.id);
        e = Entry{};
        e.owner = texture;
    }
    if (e.version != texture->version()) {
        upload(*texture, e);
        e.version = texture->version();
        uploaded_.push_back(texture.get());
    }
    return e.id;
}

// Unlike get, this adds no entry. An expired owner locks to null and so never matches.
bool GlTextureCache::holds(const Texture& texture) const {
    auto held = textures_.find(&texture);
    return held != textures_.end() && held->second.owner.lock().get() == &texture &&
           held->second.version == texture.version();
}

// Takes the list by value because it filters it. A single picture is left for upload, which asks
// for its pixels anyway.
void GlTextureCache::decodeUploads(std::vector<const Texture*> textures) const {
    std::erase_if(textures, [this](const Texture* t) { return !t || t->pixelsDecoded() || holds(*t); });
    if (textures.size() > 1) Texture::decodeTogether(textures);
}

void GlTextureCache::sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Looks up by address alone; if the texture is drawn again, get makes a fresh entry and uploads it
// anew.
void GlTextureCache::release(const Texture& texture) {
    auto it = textures_.find(&texture);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

void GlTextureCache::upload(const Texture& t, Entry& e) {
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Rows of four-byte texels are always multiples of 4 long, so this alignment means no padding
    // between rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of a Texture is its bottom row, which is what GL expects first.
    if (e.width == t.width() && e.height == t.height()) {
        // The same size reuses the storage already allocated; a new entry or a changed size
        // allocates it below.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        t.pixels().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
        e.width = t.width();
        e.height = t.height();
    }
    GLint wrap = t.wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.linearFilter) {
        // Each upload remakes the smaller levels, which would otherwise keep the old picture. It
        // reads the pixels again, so it must come before they are released.
        uploadMipmaps(t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // GL has its own copy now; a picture as its file holds it is read again if needed.
    t.releaseDecodedPixels();
}

} // namespace engine
