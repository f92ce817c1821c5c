#pragma once

#include "Raster.h"

namespace imagegen {

// The game's icon for desktops and app stores: the striped ball on a sky
// track, square, size x size pixels.
Raster appIcon(int size);

} // namespace imagegen
