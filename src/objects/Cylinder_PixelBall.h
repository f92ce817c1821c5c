#pragma once

#include "objects/Cylinder.h"

// The Pixel levels' drum: the Sky piece under the Pixel name.
class Cylinder_PixelBall : public Cylinder {};
