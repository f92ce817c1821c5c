#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips everything below this object to its rectangle (its screen bounds
// when turned), for drawing and for the pointer alike: scrolling lists.
class RectMask : public Component {};

} // namespace engine
