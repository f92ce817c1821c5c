/*
 * Turns the piece about Z by a fixed speed per physics step.
 */
#include "objects/Cylinder.h"

#include "engine/core/Transform.h"

void Cylinder::fixedUpdate() { transform().rotate({0, 0, speed}); }
