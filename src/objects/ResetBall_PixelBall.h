#pragma once

#include "objects/Checkpoint.h"

// A Pixel checkpoint: its life is one of Hp_pixel.
class ResetBall_PixelBall final : public Checkpoint {
public:
    ResetBall_PixelBall() : Checkpoint(&PlayerDataMgr::Hp_pixel) {}
};
