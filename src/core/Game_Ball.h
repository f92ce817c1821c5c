#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Template.h"

// Templates of the visual ball: the skin lists of each mode, indexed by the
// selected skin, and the Water ball's other two sizes.
struct Game_Ball {
    std::vector<std::shared_ptr<const engine::Template>> Game_SkyBall;
    std::vector<std::shared_ptr<const engine::Template>> Game_WaterBall;
    std::shared_ptr<const engine::Template> Big_water;
    std::shared_ptr<const engine::Template> Small_water;
    std::vector<std::shared_ptr<const engine::Template>> Game_PixelBall;
};
