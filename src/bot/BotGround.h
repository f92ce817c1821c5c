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

// A marker action that holds the ball until a hazard lets it by: riding a
// platform, and every "wait..." (each mode names its own pieces).
inline bool waits(const std::string& action) { return action == "ridePlatform" || action.rfind("wait", 0) == 0; }

// A moving platform of any kind, at its place in the space it moves in:
// board just as the deck arrives at the near end, leave just as it arrives
// at the far one; either way it then rests for a while.
template <class P> bool platformReady(const P& platform, engine::Vec3 at, bool atEnd) {
    if (atEnd)
        return engine::math::distance(at, platform.EndPosition) < 0.6f &&
               (!platform.OnTheMove || platform._StopTime > 0.5f * platform.stopTime);
    return engine::math::distance(at, platform.StartPosition) < 0.6f &&
           (platform.OnTheMove || platform._StopTime > 0.6f * platform.stopTime);
}

} // namespace bot
