#pragma once

#include <algorithm>
#include <string>

#include "engine/math/Math.h"

// Small helpers both bots reckon with: the ground plane and the markers
// that make the ball wait.
namespace bot {

inline engine::Vec3 flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

// Distance from p to the segment a..b on the ground plane.
inline float flatDistance(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
    p = flat(p), a = flat(a), b = flat(b);
    const engine::Vec3 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    const float t = l2 > 0 ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return engine::math::distance(p, a + ab * t);
}

// A marker action that holds the ball until a hazard lets it by.
inline bool waits(const std::string& action) {
    return action == "waitPlatform" || action == "ridePlatform" || action == "waitHammer";
}

} // namespace bot
