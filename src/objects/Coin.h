#pragma once

#include "objects/Pickup.h"

// A coin of the Sky and Water levels: ten coins to the purse.
class Coin : public Pickup {
public:
    void awake() override;

protected:
    void taken() override;
};
