#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks an object that moves in physics steps (a rigid body, or an object a
// fixedUpdate moves, such as a follow camera): it and what it carries are
// drawn between their last two step poses (see TransformInterpolator).
class InterpolatedTransform : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
