#pragma once

#include "objects/Pickup.h"

// A coin of the Pixel levels: ten coins to the purse.
class Coin_PixelBall : public Pickup {
public:
    void awake() override;

protected:
    void taken() override;
};
