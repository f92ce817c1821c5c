/*
 * Finds which markers of a path a camera shows, by geometry and rays alone. look() walks the path
 * by index and puts each marker to sees(), which tries the cheap tests of screen and range before
 * it casts rays into the current physics world; turnDegrees() then tells whether the track has
 * bent too far to go on. No state is kept, so an answer holds for the camera and colliders as they
 * stand at the call.
 */
#include "bot/NoviceEye.h"

#include <algorithm>
#include <cmath>

#include "bot/BotPath.h"
#include "bot/NoviceLimits.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace math = engine::math;
using engine::Vec3;

namespace {

// The ray stops this short of the marker: the track under it is no cover.
constexpr float kShortOfMarker = 0.3f;

} // namespace

float NoviceEye::turnDegrees(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    // A direction with no ground part, such as straight up, counts as no turn; it has no length
    // left to normalise.
    if (math::magnitude(a) <= 0 || math::magnitude(b) <= 0) return 0;
    const float c = glm::dot(math::normalized(a), math::normalized(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

bool NoviceEye::sees(const engine::Camera& camera, Vec3 point, const engine::Rigidbody* ball) {
    const Vec3 v = camera.worldToViewportPoint(point);
    if (v.z <= camera.nearClipPlane() || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
    const Vec3 eye = camera.transform().position();
    const float distance = math::distance(eye, point);
    if (distance > novice::sight.value) return false;
    const Vec3 dir = (point - eye) / distance;
    // Look past the player's ball: it covers little of the track.
    float travelled = 0;
    // With the marker 10 m off, the first ray is 9.7 m long; if it meets the ball at 4 m, the next
    // starts at 4.05 m with 5.65 m to go. A third hit on the ball counts as hidden.
    for (int tries = 0; tries < 3; ++tries) {
        const float left = distance - kShortOfMarker - travelled;
        if (left <= 0) return true;
        const auto hit = engine::PhysicsWorld::current().raycast(eye + dir * travelled, dir, left);
        if (!hit) return true;
        if (!ball || hit->collider->attachedRigidbody() != ball) return false;
        travelled += hit->distance + 0.05f;
    }
    return false;
}

std::vector<size_t> NoviceEye::look(const BotPath& path, size_t from, size_t skip, const engine::Camera& camera,
                                    const engine::Rigidbody* ball) {
    std::vector<size_t> seen;
    for (size_t i = from; i < path.size(); ++i) {
        if (!sees(camera, path[i].position, ball)) {
            // With from 5 and skip 2, markers 5 and 6 may be hidden, but a hidden 7 ends the look.
            if (!seen.empty() || i - from >= skip) break;
            continue;
        }
        seen.push_back(i);
        // The marker past the bend is already in the list; the walk ends after it.
        if (seen.size() > 1 && turnDegrees(path[seen[seen.size() - 2]].forward, path[i].forward) > novice::bend.value)
            break;
    }
    return seen;
}
