#include "engine/render/Texture.h"

#include <algorithm>
#include <string>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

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
    auto tex = std::shared_ptr<Texture>(new Texture(FromFile{}, w, h, path));
    tex->name = path;
    return tex;
}

void Texture::releaseDecodedPixels() const {
    if (file_.empty() || !decoded_) return;
    std::vector<Color32>().swap(pixels_);
    decoded_ = false;
}

void Texture::decode() const {
    decoded_ = true;
    const std::string& file = file_;
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    pixels_.assign(count, Color32{0, 0, 0, 0});
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (data && w == width_ && h == height_)
        std::copy_n(reinterpret_cast<const Color32*>(data), count, pixels_.begin());
    else
        Log::error(file + ": " + (data ? "changed its size since it was loaded" : "not a readable image") +
                   "; the picture stays transparent");
    stbi_image_free(data);
}

Color32 Texture::getPixel(int x, int y) const {
    decodePending();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::setPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    decodePending();
    file_.clear();
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

Vec4 Texture::getPixelColor(int x, int y) const {
    Color32 c = getPixel(x, y);
    return Vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

void Texture::setPixelColor(int x, int y, Vec4 c) {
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
