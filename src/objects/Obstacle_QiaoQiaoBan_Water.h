#pragma once

#include "objects/Obstacle_QiaoQiaoBan.h"

// The Water tilting board: the physics seesaw under its Water name.
class Obstacle_QiaoQiaoBan_Water : public Obstacle_QiaoQiaoBan {};
