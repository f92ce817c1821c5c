/*
 * Holds one query result as plain values, zeroed and without a collider until filled.
 */
#pragma once

#include "engine/math/Math.h"

namespace engine {

class Collider;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0;
    Collider* collider = nullptr;
};

} // namespace engine
