#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

namespace imagegen {

struct Picture {
    std::string path; // relative to the output folder, without ".png"
    std::function<Raster(const Font&)> paint;
};

// Every UI picture of the game: pickups, notices, icons, buttons, panels.
std::vector<Picture> uiPictures();

} // namespace imagegen
