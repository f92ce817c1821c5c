#pragma once

#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Texture;

// GL copies of CPU textures, uploaded on first use and whenever the
// texture's version changes (after Texture::apply()).
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture's GL name; plain white for null.
    GLuint get(const std::shared_ptr<Texture>& texture);
    // Whether get() would give the texture's copy without uploading it.
    bool holds(const Texture& texture) const;
    // The textures get() has uploaded since the last call, for identity only.
    std::vector<const Texture*> takeUploaded() { return std::exchange(uploaded_, {}); }
    // Decodes side by side the pictures of those of these textures that get()
    // would decode one after the other to upload them (read from a file, not
    // in memory, not held here yet).
    void decodeUploads(std::vector<const Texture*> textures) const;
    // Frees the copies of textures that no longer exist.
    void sweep();
    // Frees the texture's copy; the next get() uploads it again.
    void release(const Texture& texture);

private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::weak_ptr<Texture> owner;
    };
    static void upload(const Texture& texture, Entry& entry);

    std::unordered_map<const Texture*, Entry> textures_;
    GLuint white_ = 0;
    std::vector<const Texture*> uploaded_;
};

} // namespace engine
