/*
 * Colours balls from pattern functions that map a point (u, v) on the sphere to a colour and keep
 * no state. The table in ballSkins ties a pattern to its mode, index and name. ballTexture calls
 * the pattern once per pixel of a flat map, while ballIcon first works out which point of a tilted
 * sphere a pixel shows and then adds light. A new skin needs a pattern function and a table row;
 * neither painter changes.
 */
#include "BallSkins.h"

#include <cmath>

namespace imagegen {
namespace {

constexpr float kPi = 3.14159265f;

float fract(float v) { return v - std::floor(v); }

// A small deterministic hash for pixel noise.
float hash(int x, int y) {
    // Unsigned arithmetic wraps on overflow, which the mixing relies on; with signed ints it would
    // be undefined.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits become a value from 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Front of the ball (what the icon shows first) is u = 0.5, v = 0.5.
float frontDistance(float u, float v) {
    // u covers 360 degrees and v 180, so u offsets are doubled to match: at the equator 0.1 in u
    // and 0.2 in v are both 36 degrees. The cosine narrows them towards the poles, which keeps
    // spots round on the ball.
    float du = (u - 0.5f) * 2.0f * std::cos((v - 0.5f) * kPi), dv = (v - 0.5f);
    return std::sqrt(du * du + dv * dv);
}

Rgba skyStripes(float, float v) { return static_cast<int>(v * 8) % 2 ? hex(0xFF6F61) : hex(0xFFF4E6); }
Rgba skyBeach(float u, float v) {
    if (v < 0.12f || v > 0.88f) return hex(0xFFFFFF);
    static const unsigned colours[] = {0xFF4D4D, 0xFFFFFF, 0xFFC83D, 0xFFFFFF, 0x3DA5FF, 0xFFFFFF};
    // The remainder keeps the index inside the table when u is exactly 1.
    return hex(colours[static_cast<int>(u * 6) % 6]);
}
// The sheen makes two whole waves round the ball, so it meets itself where u wraps from 1 to 0.
// The weights add up to at most 0.75, so the lightest colour is never reached in full.
Rgba skyMetal(float u, float v) {
    float band = 0.5f + 0.5f * std::sin(v * kPi * 10.0f);
    float sheen = 0.5f + 0.5f * std::cos(u * kPi * 4.0f);
    return mix(hex(0x9AA7B8), hex(0xE9EEF5), 0.35f * band + 0.4f * sheen);
}
Rgba skyGem(float u, float v) {
    int cu = static_cast<int>(u * 10), cv = static_cast<int>(v * 6);
    bool upper = fract(u * 10) > fract(v * 6);
    // A cell is cut along its diagonal and each half gets a hash input of its own: column 3 uses 6
    // and 7.
    float t = hash(cu * 2 + (upper ? 1 : 0), cv);
    return mix(hex(0x0FB88C), hex(0x7CF5D4), t);
}
Rgba skyEye(float u, float v) {
    float d = frontDistance(u, v);
    if (d < 0.07f) return hex(0x1B1B2F);
    // Between the two limits the weight runs from 0 to 1, so 0.12 is halfway between the blues.
    if (d < 0.17f) return mix(hex(0x2F80ED), hex(0x56CCF2), (d - 0.07f) / 0.1f);
    if (d < 0.185f) return hex(0x1B3A6B);
    return hex(0xFFFFFF);
}

Rgba waterBuoy(float u, float v) {
    // Comparing the two tests with != swaps the colours at the equator, so red quarters sit above
    // white ones.
    bool red = (static_cast<int>(u * 4) % 2 == 0) != (v > 0.5f);
    return red ? hex(0xFF5A36) : hex(0xFFFFFF);
}
Rgba waterMelon(float u, float v) {
    // Nine whole waves fit round the ball, so the stripes join at the seam. The inner sine shifts
    // them with v and makes them wavy.
    float stripe = std::sin(u * kPi * 2.0f * 9.0f + std::sin(v * kPi * 6.0f) * 0.6f);
    return stripe > 0.35f ? hex(0x1E7B34) : hex(0x5CCB5F);
}
Rgba waterPearl(float u, float v) {
    float t = 0.5f + 0.5f * std::sin((u + v) * kPi * 3.0f);
    return mix(hex(0xFFF0F5), hex(0xD6E8FF), t);
}
Rgba waterFish(float u, float v) {
    float band = std::fmod(u * 3.0f + 0.15f, 1.0f);
    if (band < 0.16f) return hex(0xFFFFFF);
    if (band < 0.2f) return hex(0x222222);
    return mix(hex(0xFF8C1A), hex(0xFFB347), v);
}
Rgba waterBubble(float u, float v) {
    // A bubble's place and radius come from the hash of its number, so they are the same on each
    // run. Centres stay between 0.15 and 0.85 in v, away from the poles.
    for (int i = 0; i < 14; ++i) {
        float bu = hash(i, 7), bv = 0.15f + 0.7f * hash(i, 11), r = 0.03f + 0.04f * hash(i, 5);
        // The shorter way round is taken, so a bubble can cross the seam: from u = 0.98 to 0.02 is
        // 0.04, not 0.96.
        float du = std::min(std::abs(u - bu), 1.0f - std::abs(u - bu)) * 2.0f * std::cos((v - 0.5f) * kPi);
        if (du * du + (v - bv) * (v - bv) < r * r) return hex(0xE8FBFF);
    }
    return mix(hex(0x14B8D4), hex(0x7FE3F0), v);
}

Rgba pixelChecker(float u, float v) {
    return (static_cast<int>(u * 8) + static_cast<int>(v * 4)) % 2 ? hex(0xE63946) : hex(0xF1FAEE);
}
Rgba pixelGrass(float u, float v) {
    int x = static_cast<int>(u * 32), y = static_cast<int>(v * 16);
    float n = hash(x, y);
    // The hash depends on the column alone here, so the edge between soil and grass steps up and
    // down between v = 0.62 and 0.68.
    if (v > 0.62f + 0.06f * hash(x, 3)) return mix(hex(0x3FB34F), hex(0x6BD36B), n);
    return mix(hex(0x8B5A2B), hex(0xA87440), n);
}
Rgba pixelDice(float u, float v) {
    int x = static_cast<int>(u * 16), y = static_cast<int>(v * 8);
    // Faces of four by four cells, each with a pip pattern of its own.
    int face = (x / 4 + y / 4) % 3, cx = x % 4, cy = y % 4;
    bool centre = cx == 1 || cx == 2 ? (cy == 1 || cy == 2) : false;
    bool corners = (cx == 0 || cx == 3) && (cy == 0 || cy == 3);
    // For x = 9, y = 5 the face is (2 + 1) % 3 = 0 and the cell in it is (1, 1), so this is the
    // single pip.
    bool pip = face == 0   ? (cx == 1 && cy == 1)
               : face == 1 ? corners
                           : (corners || (centre && cx == 1 && cy == 2));
    return pip ? hex(0x1D1D1D) : hex(0xFAFAFA);
}
Rgba pixelLava(float u, float v) {
    int x = static_cast<int>(u * 24), y = static_cast<int>(v * 12);
    float n = hash(x, y);
    if (n > 0.8f) return hex(0xFFE066);
    return n > 0.45f ? hex(0xFF6B1A) : hex(0xC0261A);
}
Rgba pixelSpace(float u, float v) {
    int x = static_cast<int>(u * 32), y = static_cast<int>(v * 16);
    if (hash(x, y) > 0.9f) return hex(0xFFFFFF);
    return mix(hex(0x1A1446), hex(0x3C2A8C), v);
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<BallSkin>& ballSkins() {
    static const std::vector<BallSkin> skins = {
        {"Sky", 0, "stripes", skyStripes, false},
        {"Sky", 1, "beach", skyBeach, false},
        {"Sky", 2, "metal", skyMetal, false},
        {"Sky", 3, "gem", skyGem, false},
        {"Sky", 4, "eye", skyEye, false},
        {"Water", 0, "buoy", waterBuoy, false},
        {"Water", 1, "melon", waterMelon, false},
        {"Water", 2, "pearl", waterPearl, false},
        {"Water", 3, "fish", waterFish, false},
        {"Water", 4, "bubble", waterBubble, false},
        {"Pixel", 0, "checker", pixelChecker, true},
        {"Pixel", 1, "grass", pixelGrass, true},
        {"Pixel", 2, "dice", pixelDice, true},
        {"Pixel", 3, "lava", pixelLava, true},
        {"Pixel", 4, "space", pixelSpace, true},
    };
    return skins;
}

Raster ballTexture(const BallSkin& skin, int width, int height) {
    Raster out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Sampling at pixel centres keeps u and v off 0 and 1. v is flipped because rows count
            // down from the north pole: with 4 rows, row 0 reads v = 0.875.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            out.set(x, y, skin.pattern(u, v));
        }
    return out;
}

Raster ballIcon(const BallSkin& skin, int size) {
    Raster out(size, size);
    float c = static_cast<float>(size) * 0.5f, r = static_cast<float>(size) * 0.44f;
    const float tilt = 0.35f; // lean the ball towards the viewer so a pole shows
    out.shadow(circle(c, c, r), 0, static_cast<float>(size) * 0.03f, static_cast<float>(size) * 0.06f, 0.35f);
    out.fill(circle(c, c, r), [&](float x, float y) {
        float nx = (x - c) / r, ny = -(y - c) / r;
        float nz2 = 1.0f - nx * nx - ny * ny;
        // Pixels on the soft edge can lie just outside the circle, where nz2 is negative and its
        // root would not be a number.
        float nz = nz2 > 0 ? std::sqrt(nz2) : 0.0f; // towards the viewer
        // Undo the lean, then read the pattern's longitude and latitude.
        float sy = ny * std::cos(tilt) + nz * std::sin(tilt);
        // At the icon's centre sy is sin(0.35), so v is 0.5 + 0.35 / pi, about 0.61: the view is
        // centred above the equator.
        float sz = -ny * std::sin(tilt) + nz * std::cos(tilt);
        float u = 0.5f + std::atan2(nx, sz) / (2.0f * kPi);
        // Rounding can push sy slightly past 1, where asin has no result.
        float v = 0.5f + std::asin(std::fmax(-1.0f, std::fmin(1.0f, sy))) / kPi;
        // Snapping to the centre of a 32 by 16 cell gives whole blocks that follow the sphere; u =
        // 0.5 becomes 16.5 / 32.
        if (skin.pixelated) {
            u = (std::floor(u * 32) + 0.5f) / 32;
            v = (std::floor(v * 16) + 0.5f) / 16;
        }
        Rgba base = skin.pattern(u, v);
        // The light comes from the upper left in front. Sides turned away get 0, which leaves them
        // at 0.55 brightness instead of black.
        float diffuse = std::fmax(0.0f, -0.45f * nx + 0.55f * ny + 0.7f * nz);
        float light = 0.55f + 0.5f * diffuse;
        Rgba lit = shade(base, light);
        float hx = nx + 0.38f, hy = ny - 0.42f;
        // The white spot peaks at nx = -0.38, ny = 0.42 with a weight of 0.75 and fades smoothly
        // around it.
        float highlight = std::exp(-(hx * hx + hy * hy) * 18.0f) * 0.75f;
        return mix(lit, hex(0xFFFFFF), highlight);
    });
    out.fill(ring(c, c, r, static_cast<float>(size) * 0.012f), hex(0x000000, 0.18f));
    return out;
}

} // namespace imagegen
