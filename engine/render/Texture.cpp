/*
 * Makes pictures in memory or from files, where a file picture starts as just its size and path.
 * Reading or changing a pixel goes through decodePending, which runs decodeFile and hands the
 * result to take. decodeTogether uses the same two steps, with decodeFile on the workers and take
 * on the calling thread. An edit clears file_, and from then on releaseDecodedPixels keeps the
 * pixels, as no file could give them back.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <future>
#include <utility>
#include <string>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"

namespace engine {

// A side below 1 becomes 1, so 0 x 5 gives 1 x 5 and getPixel has a pixel to clamp to.
Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

// Takes the size unclamped, since loadFile has already checked it, and leaves pixels_ empty.
Texture::Texture(FromFile, int width, int height, std::string file)
    : width_(width), height_(height), decoded_(false), file_(std::move(file)) {}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // The size from the header: a picture too large for any screen of the
    // game is refused before it takes memory.
    if (!stbi_info(path.c_str(), &w, &h, &n) || w < 1 || h < 1) return fail("not a readable image");
    if (w > kMaxSide || h > kMaxSide)
        return fail(std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                    std::to_string(kMaxSide) + " a side");
    // The constructor is private, so std::make_shared could not call it.
    auto tex = std::shared_ptr<Texture>(new Texture(FromFile{}, w, h, path));
    tex->name = path;
    return tex;
}

void Texture::releaseDecodedPixels() const {
    if (file_.empty() || !decoded_) return;
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<Color32>().swap(pixels_);
    decoded_ = false;
}

struct Texture::Decoded {
    std::vector<Color32> pixels; // empty when the file did not decode as before
    std::string error;
};

// Touches no texture and logs nothing, so that pictures decode side by side.
Texture::Decoded Texture::decodeFile(const std::string& file, int width, int height) {
    // Set once: stb_image keeps it in a global, read by every decode.
    static const bool flipped = [] {
        // Image files start at the top row, while row 0 here is the bottom one. The static's
        // initialiser runs once even when several workers arrive together.
        stbi_set_flip_vertically_on_load(1);
        return true;
    }();
    (void)flipped;
    Decoded decoded;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    // getPixel computes its index from width_ and height_, so pixels of another size must not get
    // in.
    if (data && w == width && h == height) {
        const auto* first = reinterpret_cast<const Color32*>(data);
        decoded.pixels.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
    } else {
        decoded.error = file + ": " + (data ? "changed its size since it was loaded" : "not a readable image") +
                        "; the picture stays transparent";
    }
    stbi_image_free(data);
    return decoded;
}

void Texture::decode() const { take(decodeFile(file_, width_, height_)); }

void Texture::take(Decoded decoded) const {
    // Set on failure too, or a broken file would be decoded and logged again at each read.
    decoded_ = true;
    if (decoded.error.empty()) {
        pixels_ = std::move(decoded.pixels);
        return;
    }
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 0});
    Log::error(decoded.error);
}

void Texture::decodeTogether(const std::vector<const Texture*>& textures) {
    std::vector<std::pair<const Texture*, std::future<Decoded>>> decoding;
    for (const Texture* t : textures) {
        if (!t || t->decoded_) continue;
        auto same = [t](const auto& d) { return d.first == t; };
        if (std::any_of(decoding.begin(), decoding.end(), same)) continue;
        // The workers read the path and size from the texture itself, so it must stay alive and
        // unedited until its result is taken below.
        decoding.emplace_back(
            t, WorkerPool::background().submit([t] { return decodeFile(t->file_, t->width_, t->height_); }));
    }
    for (auto& [texture, picture] : decoding) texture->take(picture.get());
}

Color32 Texture::getPixel(int x, int y) const {
    decodePending();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::setPixel(int x, int y, Color32 c) {
    // Unlike getPixel, a position outside is ignored, not clamped, and file_ stays set.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Must come before the clear, as decoding needs the path.
    decodePending();
    file_.clear();
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

Vec4 Texture::getPixelColor(int x, int y) const {
    Color32 c = getPixel(x, y);
    return Vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

void Texture::setPixelColor(int x, int y, Vec4 c) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128; 1 becomes 255.5, cut to 255.
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    setPixel(x, y, {to8(c.x), to8(c.y), to8(c.z), to8(c.w)});
}

void Texture::fill(Color32 c) {
    // Every pixel is overwritten: nothing to decode first.
    file_.clear();
    decoded_ = true;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), c);
}

bool Texture::savePng(const std::string& path) const {
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels().data(), width_ * 4) != 0;
}

} // namespace engine
