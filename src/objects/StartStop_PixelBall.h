#pragma once

#include "objects/StartStop.h"

// The Pixel levels' start-gate zone: the Sky piece under the Pixel name.
class StartStop_PixelBall : public StartStop {};
