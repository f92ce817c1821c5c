#pragma once

#include "objects/StartStop.h"

// The Water levels' start zone: the Sky piece under the Water name.
class StartStop_Water : public StartStop {};
