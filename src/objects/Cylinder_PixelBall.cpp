/*
 * Applies the same fixed turn about Z once per physics step.
 */
#include "objects/Cylinder_PixelBall.h"

#include "engine/core/Transform.h"

void Cylinder_PixelBall::fixedUpdate() { transform().rotate({0, 0, speed}); }
