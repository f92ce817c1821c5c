#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A directional light shining along its object's +Z. The renderer lights
// the scene with the first enabled one.
class Light : public Component {
public:
    Vec4 color{1, 0.97f, 0.92f, 1};
    float intensity = 1;
    bool shadows = true;
    // How dark shadows get: 0 none, 1 black. Kept soft for the bright look.
    float shadowStrength = 0.55f;

    Vec3 direction() const;
};

} // namespace engine
