#include "engine/render/Texture.h"

#include <algorithm>
#include <string>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // The size first, from the header: a picture too large for any screen
    // of the game is refused before it takes memory.
    if (!stbi_info(path.c_str(), &w, &h, &n)) return fail("not a readable image");
    if (w > kMaxSide || h > kMaxSide)
        return fail(std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                    std::to_string(kMaxSide) + " a side");
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return fail("not a readable image");
    auto tex = std::make_shared<Texture>(w, h);
    std::copy_n(reinterpret_cast<const Color32*>(data), static_cast<size_t>(w) * static_cast<size_t>(h),
                tex->pixels_.begin());
    stbi_image_free(data);
    tex->name = path;
    return tex;
}

Color32 Texture::getPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::setPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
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

void Texture::fill(Color32 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

bool Texture::savePng(const std::string& path) const {
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

} // namespace engine
