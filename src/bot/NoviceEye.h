#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Camera;
class Rigidbody;
} // namespace engine
class BotPath;

// What a player makes out of the track ahead on the screen: the path
// markers, in order from `from` (of which the first `skip` may be hidden
// without ending the look), that lie in the camera's view, within
// sight, with nothing solid between the camera and them (the player's own
// ball aside), up to the first bend of the track. Once the run of seen
// markers has begun, the first hidden one ends it: the track behind a wall
// or over a crest is not guessed at.
class NoviceEye {
public:
    static std::vector<size_t> look(const BotPath& path, size_t from, size_t skip, const engine::Camera& camera,
                                    const engine::Rigidbody* ball);
    // The point is on the screen, within sight and not hidden.
    static bool sees(const engine::Camera& camera, engine::Vec3 point, const engine::Rigidbody* ball);
    // How far the track turns between two of its directions, on the ground.
    static float turnDegrees(engine::Vec3 a, engine::Vec3 b);
};
