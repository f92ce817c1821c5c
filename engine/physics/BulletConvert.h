#pragma once

// Conversions between the engine's GLM types and Bullet's. Both use the same
// quaternion algebra, so components map one to one.

#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"

namespace engine::bullet {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

} // namespace engine::bullet
