#include "engine/render/GlTextureCache.h"

#include "engine/render/Texture.h"

namespace engine {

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

GLuint GlTextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white_;
    Entry& e = textures_[texture.get()];
    if (e.owner.lock() != texture) {
        if (e.id) glDeleteTextures(1, &e.id);
        e = Entry{};
        e.owner = texture;
    }
    if (e.version != texture->version()) {
        upload(*texture, e);
        e.version = texture->version();
    }
    return e.id;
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

void GlTextureCache::upload(const Texture& t, Entry& e) {
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of a Texture is its bottom row, which is what GL expects first.
    if (e.width == t.width() && e.height == t.height()) {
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
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

} // namespace engine
