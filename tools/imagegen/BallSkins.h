#pragma once

#include <string>
#include <vector>

#include "Raster.h"

namespace imagegen {

// A ball skin is a colour pattern on the sphere, u round the equator and v
// from the south pole (0) to the north pole (1). The same pattern paints the
// 3D ball's texture and its icon, so the two always match.
struct BallSkin {
    std::string mode; // "Sky", "Water", "Pixel"
    int index;
    std::string name;
    Rgba (*pattern)(float u, float v);
    bool pixelated; // sampled nearest, from a coarse grid
};

const std::vector<BallSkin>& ballSkins();

// The texture of the 3D ball: an equirectangular map, row 0 at the top.
Raster ballTexture(const BallSkin& skin, int width, int height);
// A shaded, glossy picture of the ball for the UI.
Raster ballIcon(const BallSkin& skin, int size);

} // namespace imagegen
