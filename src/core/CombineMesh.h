#pragma once

#include "engine/core/Component.h"

// Merges the static mesh pieces below its object into one mesh on the
// object itself (one sub-mesh and one material per piece) when first
// enabled, and hides the pieces. The object should sit at the world origin
// with no rotation and unit scale: the merged vertices are in world space.
class CombineMesh : public engine::Component {
public:
    void onEnable() override;

private:
    bool combined_ = false;
};
