#pragma once

#include "objects/Checkpoint.h"

// A Sky checkpoint: its life is one of Hp_Sky.
class ResetBall final : public Checkpoint {
public:
    ResetBall() : Checkpoint(&PlayerDataMgr::Hp_Sky) {}
};
