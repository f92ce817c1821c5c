#pragma once

#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;

// Where a follow camera may stand and still see what it films: the line from
// the subject to where the camera wants to be is swept with a sphere of
// `probeRadius`, and if it meets scenery (walls, floors: solids without a
// body of their own) the camera stands where the sphere touched, on the
// subject's side of it, rather than behind it. The sphere keeps the camera's
// near plane off the surface. A subject already within the probe's reach of
// scenery gives no line to judge: the camera then stands where it wants.
Vec3 clearCameraPosition(const PhysicsWorld& world, Vec3 subject, Vec3 wanted, float probeRadius);

} // namespace engine
