#pragma once

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

// Pictures for the panels, and the ball-skin icons of each mode, indexed like
// the ball lists.
struct Game_Image {
    std::shared_ptr<engine::Sprite> OpenBox;
    std::shared_ptr<engine::Sprite> GetCion;
    std::shared_ptr<engine::Sprite> GetKey;
    std::shared_ptr<engine::Sprite> GetHp;
    std::shared_ptr<engine::Sprite> No_Advertising;
    std::shared_ptr<engine::Sprite> YesAdvertising;
    std::shared_ptr<engine::Sprite> NowAdvertising;
    std::shared_ptr<engine::Sprite> NoCion;
    std::shared_ptr<engine::Sprite> YesGet;
    std::vector<std::shared_ptr<engine::Sprite>> Game_ImageBalllist_Sky;
    std::vector<std::shared_ptr<engine::Sprite>> Game_ImageBalllist_Water;
    std::vector<std::shared_ptr<engine::Sprite>> Game_ImageBalllist_Pixel;
};
