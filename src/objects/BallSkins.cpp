/*
 * Looks up a skin template by mode and index. The three public getters differ only in the catalog
 * list they name by member pointer; skinAt does the shared checks.
 */
#include "objects/BallSkins.h"

#include <vector>

#include "core/LoadMgr.h"

namespace {

using Skins = std::vector<std::shared_ptr<const engine::Template>> Game_Ball::*;

std::shared_ptr<const engine::Template> skinAt(Skins list, int index) {
    const auto& balls = LoadMgr::Instance().game_Ball;
    // The order matters: the catalog pointer is tested before its list is measured.
    if (!balls || index < 0 || index >= static_cast<int>(((*balls).*list).size())) return nullptr;
    return ((*balls).*list)[static_cast<size_t>(index)];
}

} // namespace

std::shared_ptr<const engine::Template> BallSkins::Sky(int index) { return skinAt(&Game_Ball::Game_SkyBall, index); }

std::shared_ptr<const engine::Template> BallSkins::Water(int index) {
    return skinAt(&Game_Ball::Game_WaterBall, index);
}

std::shared_ptr<const engine::Template> BallSkins::Pixel(int index) {
    return skinAt(&Game_Ball::Game_PixelBall, index);
}
