#pragma once

#include "objects/Obj_Spring.h"

// The Pixel levels' trampoline: the Sky piece under the Pixel name.
class Obj_Spring_PixelBall : public Obj_Spring {};
