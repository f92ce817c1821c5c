#pragma once

#include "objects/KeyPickup.h"

// A Sky key.
class Key : public KeyPickup {
protected:
    void taken() override;
};
