/*
 * Paints the icon back to front, each layer covering the one before: tile, track, shadow, ball and
 * band. Lengths are fractions of size, so the picture scales as a whole; at 1024 pixels the ball's
 * radius is about 225.
 */
#include "AppIcon.h"

namespace imagegen {

Raster appIcon(int size) {
    const float s = static_cast<float>(size);
    Raster r(size, size);
    const auto tile = roundedRect(s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f, s * 0.2f);
    r.fill(tile, verticalGradient(s * 0.04f, s * 0.96f, hex(0x8C8CE6), hex(0xFFC49A)));
    // The track runs from the bottom edge to the horizon.
    const auto track = intersect(tile, polygon({{s * 0.12f, s}, {s * 0.88f, s}, {s * 0.56f, s * 0.5f},
                                                {s * 0.44f, s * 0.5f}}));
    r.fill(track, verticalGradient(s * 0.5f, s, hex(0xB9DDFF), hex(0x7FB8F0)));
    const float cx = s * 0.5f, cy = s * 0.6f, radius = s * 0.22f;
    r.shadow(circle(cx, cy, radius), 0, s * 0.03f, s * 0.05f, 0.35f);
    r.fill(circle(cx, cy, radius), glossy(cx, cy, radius, hex(0xFF5A5F)));
    // The capsule's round ends reach past the ball by 0.28 of its radius; the intersection trims
    // them to its outline.
    const auto band = intersect(circle(cx, cy, radius), capsule(cx - radius, cy, cx + radius, cy, radius * 0.28f));
    r.fill(band, glossy(cx, cy, radius, hex(0xFFFFFF)));
    return r;
}

} // namespace imagegen
