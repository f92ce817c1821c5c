#pragma once

#include "objects/Obstacle_QiaoQiaoBan.h"

// The Water curved board: the physics seesaw with its ends fixed at a
// rotation x of +-0.5 (about 60 degrees), not set per board.
class Obstacle_Curve_Water : public Obstacle_QiaoQiaoBan {
public:
    Obstacle_Curve_Water() { angle = 0.5f; }
};
