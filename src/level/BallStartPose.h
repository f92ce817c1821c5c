#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

// The pose a mode's level controller gives the ball on a reset. The level
// controllers of all three modes carry it, so the checkpoints and respawn
// points of every mode can move it without knowing which mode runs.
class BallStartPose : public engine::Component {
public:
    engine::Vec3 _ballStartPos{0.0f};
    engine::Vec3 _ballStartRot{0.0f}; // Euler angles, degrees
};
