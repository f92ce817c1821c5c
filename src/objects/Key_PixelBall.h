#pragma once

#include "objects/KeyPickup.h"

// A Pixel key.
class Key_PixelBall : public KeyPickup {
protected:
    void taken() override;
};
