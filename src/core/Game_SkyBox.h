#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"

// Sky-box materials of each mode, indexed by the selected sky box.
struct Game_SkyBox {
    std::vector<std::shared_ptr<engine::Material>> Game_SkyBoxlist_Sky;
    std::vector<std::shared_ptr<engine::Material>> Game_SkyBoxlist_Water;
    std::vector<std::shared_ptr<engine::Material>> Game_SkyBoxlist_Pixel;
};
