#pragma once

#include <functional>
#include <string>
#include <vector>

namespace imagegen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(unsigned rgb, float alpha = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float factor); // < 1 darker, > 1 lighter

// A picture being painted: shapes are signed distance functions in pixels
// (negative inside), so every edge is antialiased the same way.
class Raster {
public:
    using Distance = std::function<float(float x, float y)>;
    using Paint = std::function<Rgba(float x, float y)>;

    Raster(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void fill(const Distance& shape, const Paint& paint);
    void set(int x, int y, Rgba c) { pixels_[static_cast<size_t>(y * width_ + x)] = c; }
    void fill(const Distance& shape, Rgba color) {
        fill(shape, [color](float, float) { return color; });
    }
    // A soft drop shadow under a shape.
    void shadow(const Distance& shape, float dx, float dy, float blur, float alpha);
    bool savePng(const std::string& path) const;
    // Blends a coverage mask (row 0 at the top) at x, y in one colour.
    void stamp(const std::vector<float>& mask, int maskWidth, int maskHeight, int x, int y, Rgba color);

private:
    void blend(int x, int y, Rgba c, float coverage);
    int width_, height_;
    std::vector<Rgba> pixels_; // straight alpha, row 0 at the top
};

// A TrueType face for labels baked into pictures.
class Font {
public:
    explicit Font(const std::string& path);
    bool ok() const { return !bytes_.empty(); }
    float width(const std::string& text, float pixelHeight) const;
    // Draws UTF-8 text (Latin) with its baseline at y; x is the left edge, or
    // the centre when centred.
    void draw(Raster& raster, const std::string& text, float x, float y, float pixelHeight, Rgba color,
              bool centred = true) const;

private:
    std::vector<unsigned char> bytes_;
    std::vector<unsigned char> info_; // stbtt_fontinfo, kept opaque here
};

// Distance functions (x right, y down, pixels).
Raster::Distance circle(float cx, float cy, float r);
Raster::Distance ring(float cx, float cy, float r, float thickness);
Raster::Distance roundedRect(float x, float y, float w, float h, float radius);
Raster::Distance polygon(std::vector<std::pair<float, float>> points);
Raster::Distance star(float cx, float cy, float outer, float inner, int points, float rotationDeg = -90);
Raster::Distance heart(float cx, float cy, float size);
Raster::Distance capsule(float x0, float y0, float x1, float y1, float r);
Raster::Distance unite(Raster::Distance a, Raster::Distance b);
Raster::Distance subtract(Raster::Distance a, Raster::Distance b);
Raster::Distance intersect(Raster::Distance a, Raster::Distance b);

// Paints.
Raster::Paint verticalGradient(float y0, float y1, Rgba top, Rgba bottom);
// Soft light from the upper left, for round glossy shapes.
Raster::Paint glossy(float cx, float cy, float r, Rgba base);

} // namespace imagegen
