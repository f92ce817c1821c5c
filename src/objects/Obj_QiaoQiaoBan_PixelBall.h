#pragma once

#include "objects/Obj_QiaoQiaoBan.h"

// The Pixel levels' seesaw: the Sky piece under the Pixel name.
class Obj_QiaoQiaoBan_PixelBall : public Obj_QiaoQiaoBan {};
