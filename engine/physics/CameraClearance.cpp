/*
 * Shortens the line from subject to camera to the point where a swept sphere first meets scenery.
 */
#include "engine/physics/CameraClearance.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vec3 clearCameraPosition(const PhysicsWorld& world, Vec3 subject, Vec3 wanted, float probeRadius) {
    const Vec3 boom = wanted - subject;
    const float length = math::magnitude(boom);
    const auto hit = world.sphereCastScenery(subject, probeRadius, boom, length);
    if (!hit || hit->distance <= 0) return wanted;
    // A hit at distance 4 on a boom of length 10 keeps 0.4 of the boom.
    return subject + boom * (hit->distance / length);
}

} // namespace engine
