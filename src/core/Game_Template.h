#pragma once

#include <memory>

#include "engine/assets/Template.h"

// The game roots of the three modes and the checkpoint objects.
struct Game_Template {
    std::shared_ptr<const engine::Template> SkyGameScene;
    std::shared_ptr<const engine::Template> WaterGameScene;
    std::shared_ptr<const engine::Template> PixelGameScene;
    std::shared_ptr<const engine::Template> Obj_ResetObj;
    std::shared_ptr<const engine::Template> Obj_ResetObj_PixelBall;
};
