#pragma once

#include "objects/Pickup.h"

// A Water coin that only looks like one: taking it pays nothing.
class Prop_Coin_Water : public Pickup {
public:
    void awake() override;

protected:
    void taken() override {}
};
