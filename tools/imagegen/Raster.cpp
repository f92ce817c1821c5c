/*
 * Paints pictures in memory and saves them as PNG files. Shape builders return closures giving the
 * signed distance to an edge; fill and shadow evaluate these at the pixel centres and turn
 * distance into coverage. Font instead turns glyphs into coverage masks for stamp. All three
 * routes end in blend, which lays the new colour over what the pixel holds, so the order of
 * painting calls decides what covers what.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stb_image_write.h>
#include <stb_truetype.h>

namespace imagegen {

Rgba hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
    // t is not clamped here: a t outside 0 to 1 extrapolates past the two colours, so
    // verticalGradient clamps it first.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float f) {
    // Below 1 the channel scales toward black; above 1 it moves toward white by the excess. With f
    // = 1.5, a channel of 0.4 becomes 0.4 + 0.6 * 0.5 = 0.7, and f = 2 reaches white.
    auto ch = [f](float v) { return f < 1 ? v * f : v + (1 - v) * (f - 1); };
    return {std::clamp(ch(c.r), 0.0f, 1.0f), std::clamp(ch(c.g), 0.0f, 1.0f), std::clamp(ch(c.b), 0.0f, 1.0f),
            c.a};
}

Raster::Raster(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), Rgba{0, 0, 0, 0}) {}

// Source-over compositing with straight alpha. The coordinates are not checked, so callers must
// keep them inside the picture.
void Raster::blend(int x, int y, Rgba c, float coverage) {
    Rgba& d = pixels_[static_cast<size_t>(y * width_ + x)];
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    float oa = sa + d.a * (1 - sa);
    // Both layers are fully transparent here, and the divisions below would be by zero.
    if (oa <= 0) return;
    // Dividing by the resulting alpha keeps colours straight: white at alpha 0.5 over an empty
    // pixel gives 0.5 / 0.5 = 1, still white, not grey.
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
}

void Raster::fill(const Distance& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // A one-pixel ramp across the edge: distance -0.5 or less covers the pixel fully, 0
            // covers half and 0.5 or more covers nothing.
            float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, paint(px, py), coverage);
        }
}

// Call this before filling the shape itself, because the shadow blends over whatever is already
// painted. blur must be positive, as it divides the distance.
void Raster::shadow(const Distance& shape, float dx, float dy, float blur, float alpha) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Moving the shadow by (dx, dy) means sampling the shape at the opposite offset.
            float d = shape(static_cast<float>(x) + 0.5f - dx, static_cast<float>(y) + 0.5f - dy);
            float t = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
            // Squaring thins the outer part of the ramp. With blur 8, distance -4 gives 1, the
            // edge gives 0.5 squared = 0.25, and distance 4 gives 0.
            if (t > 0) blend(x, y, Rgba{0.1f, 0.12f, 0.25f, alpha}, t * t);
        }
}

bool Raster::savePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes(pixels_.size() * 4);
    auto to8 = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        bytes[i * 4 + 0] = to8(pixels_[i].r);
        bytes[i * 4 + 1] = to8(pixels_[i].g);
        bytes[i * 4 + 2] = to8(pixels_[i].b);
        bytes[i * 4 + 3] = to8(pixels_[i].a);
    }
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

void Raster::stamp(const std::vector<float>& mask, int mw, int mh, int x0, int y0, Rgba color) {
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            int px = x0 + x, py = y0 + y;
            float c = mask[static_cast<size_t>(y * mw + x)];
            // Glyphs may hang over the border; they are cropped here since blend does no bounds
            // check.
            if (c > 0 && px >= 0 && py >= 0 && px < width_ && py < height_) blend(px, py, color, c);
        }
}

Font::Font(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Raw storage for the stb struct, which lets the header do without stb_truetype.
    info_.resize(sizeof(stbtt_fontinfo));
    // The font info keeps a pointer into bytes_, so that buffer must stay alive and unchanged
    // while info_ is used. A missing file and a rejected font both end with bytes_ empty, which is
    // what ok() tests.
    if (bytes_.empty() || !stbtt_InitFont(reinterpret_cast<stbtt_fontinfo*>(info_.data()), bytes_.data(), 0))
        bytes_.clear();
}

// Adds up advances and kerning, scaled from font units to pixels. draw moves its pen by the same
// sums; change both together or centred text will drift.
float Font::width(const std::string& text, float pixelHeight) const {
    if (!ok()) return 0;
    auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
    float scale = stbtt_ScaleForPixelHeight(info, pixelHeight);
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<unsigned char>(text[i]), &advance, &bearing);
        w += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            w += static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<unsigned char>(text[i]),
                                                                  static_cast<unsigned char>(text[i + 1]))) *
                 scale;
    }
    return w;
}

void Font::draw(Raster& raster, const std::string& text, float x, float y, float pixelHeight, Rgba color,
                bool centred) const {
    if (!ok()) return;
    auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
    float scale = stbtt_ScaleForPixelHeight(info, pixelHeight);
    float pen = centred ? x - width(text, pixelHeight) * 0.5f : x;
    for (size_t i = 0; i < text.size(); ++i) {
        int cp = static_cast<unsigned char>(text[i]);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The pen's fraction goes into the glyph's rasterisation and its whole part into the stamp
        // position. At pen 12.3 the glyph is rendered shifted by 0.3 and stamped at 12 + xoff.
        unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(info, scale, scale, pen - std::floor(pen), 0,
                                                                 cp, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as a space, yields no bitmap but still advances the pen
        // below.
        if (bitmap) {
            std::vector<float> mask(static_cast<size_t>(w * h));
            for (size_t k = 0; k < mask.size(); ++k) mask[k] = bitmap[k] / 255.0f;
            raster.stamp(mask, w, h, static_cast<int>(std::floor(pen)) + xoff,
                         static_cast<int>(std::lround(y)) + yoff, color);
            stbtt_FreeBitmap(bitmap, nullptr);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, cp, &advance, &bearing);
        pen += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            pen += static_cast<float>(
                       stbtt_GetCodepointKernAdvance(info, cp, static_cast<unsigned char>(text[i + 1]))) *
                   scale;
    }
}

Raster::Distance circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Raster::Distance ring(float cx, float cy, float r, float t) {
    // The band is centred on r: radius 10 with thickness 4 covers distances 8 to 12 from the
    // centre.
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - t * 0.5f; };
}

Raster::Distance roundedRect(float x0, float y0, float w, float h, float radius) {
    float hx = w * 0.5f, hy = h * 0.5f, cx = x0 + hx, cy = y0 + hy;
    // Keeps the radius within half the shorter side: a 100 by 20 box asked for radius 50 gets 10
    // and becomes a pill.
    radius = std::min({radius, hx, hy});
    return [=](float x, float y) {
        float qx = std::abs(x - cx) - hx + radius, qy = std::abs(y - cy) - hy + radius;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

// Distance to the nearest edge, negated inside by the even-odd rule. The last point joins the
// first by itself, so don't repeat it: neighbouring points must differ, as each edge's squared
// length is a divisor.
Raster::Distance polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
            float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
            // Toggles for each edge crossed by a ray going right. The first test also rules out
            // horizontal edges, for which yj - yi would be zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Raster::Distance star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate, 36 degrees apart for five points. As y runs down, the
        // default rotation of -90 puts the first tip at the top.
        float a = (rotationDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * 3.14159265f /
                  180.0f;
        float r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return polygon(pts);
}

Raster::Distance heart(float cx, float cy, float s) {
    // Two circles and a point, softly joined.
    auto left = circle(cx - s * 0.25f, cy - s * 0.1f, s * 0.29f);
    auto right = circle(cx + s * 0.25f, cy - s * 0.1f, s * 0.29f);
    // The triangle's upper corners lie inside the lobes, so they don't stick out: for s = 100 they
    // are about 28.2 from the lobe centres, whose radius is 29.
    auto tip =
        polygon({{cx - s * 0.52f, cy - s * 0.02f}, {cx + s * 0.52f, cy - s * 0.02f}, {cx, cy + s * 0.5f}});
    return unite(unite(left, right), tip);
}

Raster::Distance capsule(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        float ex = x1 - x0, ey = y1 - y0, wx = x - x0, wy = y - y0;
        float len2 = ex * ex + ey * ey;
        // Coinciding ends have no direction to project on; t = 0 then makes the capsule a circle.
        float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(wx - ex * t, wy - ey * t) - r;
    };
}

Raster::Distance unite(Raster::Distance a, Raster::Distance b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Raster::Distance subtract(Raster::Distance a, Raster::Distance b) {
    // Negating b swaps its inside and outside, so this keeps the part of a that lies outside b.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Raster::Distance intersect(Raster::Distance a, Raster::Distance b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Raster::Paint verticalGradient(float y0, float y1, Rgba top, Rgba bottom) {
    return [=](float, float y) { return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Raster::Paint glossy(float cx, float cy, float r, Rgba base) {
    return [=](float x, float y) {
        // Measures from a highlight up and left of the centre, in units of r, so r must not be
        // zero.
        float lx = (x - (cx - r * 0.35f)) / r, ly = (y - (cy - r * 0.4f)) / r;
        float light = std::clamp(1.0f - std::sqrt(lx * lx + ly * ly) * 0.8f, 0.0f, 1.0f);
        // Darkening starts at 0.75 r; at the edge rim is 0.25 * 2.5 = 0.625, a shade factor of
        // about 0.81.
        float rim = std::clamp((std::hypot(x - cx, y - cy) / r - 0.75f) * 2.5f, 0.0f, 1.0f);
        return shade(shade(base, 1.0f + 0.45f * light * light), 1.0f - 0.3f * rim);
    };
}

} // namespace imagegen
