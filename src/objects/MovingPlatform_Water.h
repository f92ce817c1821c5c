#pragma once

#include "objects/MovingPlatform_PixelBall.h"

// The Water shuttling platform: the Pixel platform under its Water name.
class MovingPlatform_Water : public MovingPlatform_PixelBall {};
