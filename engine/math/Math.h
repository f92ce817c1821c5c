#pragma once

// The game's spatial conventions on top of GLM: left-handed world with Y up,
// +Z forward and +X right; angles in degrees; Euler angles applied about Z,
// then X, then Y, and read back in 0..360.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kBack{0, 0, -1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kLeft{-1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kDown{0, -1, 0};

inline Quat identity() { return Quat(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (clockwise when looking along the axis,
// as a left-handed world turns).
Quat angleAxis(float degrees, Vec3 axis);
// Z first, then X, then Y (in world terms: q = qY * qX * qZ).
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
// The inverse of euler(): each angle in [0, 360).
Vec3 eulerAngles(Quat q);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up`
// as possible. A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
Quat fromToRotation(Vec3 from, Vec3 to);
// Angle in degrees between two rotations, 0..180.
float angle(Quat a, Quat b);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
Quat normalized(Quat q);

// Unsigned angle between two vectors in degrees, 0..180.
float angle(Vec3 from, Vec3 to);
// Signed angle from `from` to `to` about `axis`, -180..180.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 normalized(Vec3 v);
float magnitude(Vec3 v);
float sqrMagnitude(Vec3 v);
float distance(Vec3 a, Vec3 b);
Vec3 clampMagnitude(Vec3 v, float maxLength);
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
Vec3 slerp(Vec3 a, Vec3 b, float t);

float clamp(float v, float lo, float hi);
float clamp01(float v);
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
// Wraps an angle into [0, 360).
float repeatDegrees(float degrees);
// Shortest signed difference b - a of two angles, -180..180.
float deltaAngle(float a, float b);
float lerpAngle(float a, float b, float t);
float sign(float v); // 1 for v >= 0, as the game expects
bool approximately(float a, float b);
bool approximately(Vec3 a, Vec3 b, float tolerance = 1e-4f);

// Translation * rotation * scale.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
// Inline: the frame places every drawn box and UI rect with them.
inline Vec3 transformPoint(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1)); }
inline Vec3 transformVector(const Mat4& m, Vec3 v) { return Vec3(m * Vec4(v, 0)); }

} // namespace math
} // namespace engine
