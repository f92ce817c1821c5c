#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(Color32, Color32) = default;
};

// What a texture coordinate outside 0..1 samples.
enum class TextureWrap { Clamp, Repeat };

// An RGBA8 picture kept on the CPU. Pixel edits take effect on screen after
// apply(), which bumps the version the renderer uploads by. Row 0 is the
// bottom row, as texture coordinates count.
//
// A texture read from a file knows its size at once but decodes its pixels
// only when they are first asked for (drawn, read or edited), so a picture
// that is never shown, as in a run without a window, takes no memory for
// them; and while it is unedited, the renderer lets go of them once it holds
// its own copy (they are decoded again if asked for). Used on the main
// thread only (decodeTogether spreads its decoding over the background
// workers).
class Texture {
public:
    Texture(int width, int height, Color32 fill = {0, 0, 0, 0});
    // The largest side loadFile takes.
    static constexpr int kMaxSide = 8192;
    // Reads the header of a PNG (or any format stb_image reads); null when
    // unreadable or larger than kMaxSide a side, with the reason in error.
    // The pixels are decoded on first use; should the file no longer decode
    // then, the picture stays transparent and the reason is logged.
    static std::shared_ptr<Texture> loadFile(const std::string& path, std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    // False while the pixels of a texture read from a file are not in memory.
    bool pixelsDecoded() const { return decoded_; }
    // Decodes the pixels of those of these textures that are not in memory,
    // side by side on WorkerPool::background(), and waits for them all; a
    // picture that no longer decodes is logged here, on the calling thread,
    // as on first use.
    static void decodeTogether(const std::vector<const Texture*>& textures);
    // Frees the pixels of an unedited texture read from a file; they are
    // decoded again when next asked for. Nothing changes for any other.
    void releaseDecodedPixels() const;
    Color32 getPixel(int x, int y) const;
    void setPixel(int x, int y, Color32 c);
    // Colour as floats 0..1.
    Vec4 getPixelColor(int x, int y) const;
    void setPixelColor(int x, int y, Vec4 c);
    void fill(Color32 c);
    void apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    const std::vector<Color32>& pixels() const {
        decodePending();
        return pixels_;
    }
    std::vector<Color32>& mutablePixels() {
        decodePending();
        file_.clear(); // may be edited: no longer what the file holds
        return pixels_;
    }
    bool savePng(const std::string& path) const;

    std::string name;
    bool linearFilter = true;
    // Clamp by default: most pictures are UI sprites, whose edges would
    // otherwise bleed into each other under linear filtering.
    TextureWrap wrapMode = TextureWrap::Clamp;

private:
    struct FromFile {};
    Texture(FromFile, int width, int height, std::string file);
    void decodePending() const {
        if (!decoded_) decode();
    }
    void decode() const;
    // A picture decoded apart from its texture, or why it did not decode.
    struct Decoded;
    static Decoded decodeFile(const std::string& file, int width, int height);
    void take(Decoded decoded) const;

    int width_, height_;
    // Empty while not decoded.
    mutable std::vector<Color32> pixels_;
    mutable bool decoded_ = true;
    // The file the pixels are decoded from; empty for a texture made in
    // memory or edited since.
    std::string file_;
    std::uint64_t version_ = 1;
};

// A rectangle of a texture, as UI images use it.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Vec4 rect{0, 0, 1, 1}; // x, y, width, height in texture coordinates 0..1
    Vec2 pixelSize() const {
        return texture ? Vec2(rect.z * texture->width(), rect.w * texture->height()) : Vec2(0);
    }
    std::string name;
};

} // namespace engine
