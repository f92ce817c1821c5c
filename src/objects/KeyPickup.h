#pragma once

#include "objects/Pickup.h"

// A key: its ring spins, and three keys of a mode open the chest after a win.
class KeyPickup : public Pickup {
public:
    engine::Transform* circle = nullptr; // child "_circle" of the body "Key"

    void awake() override;

protected:
    engine::Transform* spinning() const override { return circle; }
    // Stops the ring, square to the key, as it floats away.
    void straightenRing();
};
