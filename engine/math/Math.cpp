/*
 * Stateless rotation, vector and scalar helpers over GLM, taking and returning angles in degrees
 * and converting to radians inside. The rotation helpers build on angleAxis, the slerps and
 * normalized, which brings blended quaternions back to unit length. Several clamped functions
 * limit t and hand over to their Unclamped twin. Tests against small thresholds catch zero lengths
 * and parallel directions before a division or normalize could yield NaN.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

// GLM's quaternion algebra is handedness-free: a positive angle about +Y turns
// +Z towards +X, which is exactly the clockwise turn a left-handed world
// expects. Only the projection to the screen has to mirror Z.

Quat angleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    // The axis may have any length, but one this short gives no direction to turn about.
    if (len < kEpsilon) return identity();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat euler(Vec3 d) {
    // A zero angle is the identity, so a turn about one axis (a spinning
    // pickup each frame) makes one rotation, not three.
    Quat q = angleAxis(d.y, kUp);
    // Each factor is appended on the right, so Z, multiplied last, acts on a vector first.
    if (d.x != 0) q = q * angleAxis(d.x, kRight);
    if (d.z != 0) q = q * angleAxis(d.z, kForward);
    return q;
}

float repeatDegrees(float degrees) {
    // fmod keeps the sign: -90 stays -90 and becomes 270 below. A tiny negative such as -1e-6
    // rounds to exactly 360 when 360 is added, which the last test turns into 0.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 eulerAngles(Quat q) {
    q = normalized(q);
    // Rotation matrix of q = Ry * Rx * Rz; m[col][row] in GLM.
    Mat4 m = glm::mat4_cast(q);
    float sinX = -m[2][1]; // row 1, column 2
    // Rounding can push the sine just past 1, where asin gives NaN.
    sinX = clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Both atan2 calls rely on terms scaled by cos(x), which vanish as x nears 90 degrees either
    // way; there Y and Z turn about the same line and cannot be told apart.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {repeatDegrees(x * kRadToDeg), repeatDegrees(y * kRadToDeg), repeatDegrees(z * kRadToDeg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (sqrMagnitude(forward) < kEpsilon * kEpsilon) return identity();
    Vec3 f = glm::normalize(forward);
    // The order matters: up +Y crossed with forward +Z gives right +X.
    Vec3 r = glm::cross(up, f);
    if (sqrMagnitude(r) < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    // Up is rebuilt from the other two, so the basis stays orthogonal even when the given up
    // leans.
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return normalized(glm::quat_cast(basis));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    if (sqrMagnitude(from) < 1e-10f || sqrMagnitude(to) < 1e-10f) return identity();
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

float angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. The dot is the cosine of half the
    // angle: 90 degrees apart gives 0.707, acos 45, doubled 90.
    float d = std::min(std::abs(glm::dot(normalized(a), normalized(b))), 1.0f);
    // Rotations closer than about 0.16 degrees count as equal, so rotateTowards snaps to its
    // target there.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float a = angle(from, to);
    if (a == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / a));
}

Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat slerpUnclamped(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b; // shortest way
    return normalized(glm::slerp(a, b, t));
}

Quat normalized(Quat q) {
    float len = glm::length(q);
    return len < kEpsilon ? identity() : q / len;
}

float angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(sqrMagnitude(from) * sqrMagnitude(to));
    if (denom < 1e-15f) return 0;
    return std::acos(clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float unsignedAngle = angle(from, to);
    // From +Z to +X about +Y the cross product points along the axis, giving +90; swapped, -90. A
    // zero s counts as positive.
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

Vec3 normalized(Vec3 v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec3(0);
}

float magnitude(Vec3 v) { return glm::length(v); }
float sqrMagnitude(Vec3 v) { return glm::dot(v, v); }
float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

Vec3 clampMagnitude(Vec3 v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

Vec3 projectOnPlane(Vec3 v, Vec3 n) {
    float nn = glm::dot(n, n);
    // Dividing by the squared length lets the normal have any length; a near-zero one leaves v
    // unchanged.
    return nn < 1e-15f ? v : v - n * (glm::dot(v, n) / nn);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Turns the direction and blends the length separately: from length 1 along +Z to length 3 along
// +X, t = 0.5 gives length 2 at 45 degrees.
Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < kEpsilon || lb < kEpsilon) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float theta = std::acos(clamp(glm::dot(na, nb), -1.0f, 1.0f));
    if (theta < 1e-4f) return lerp(a, b, t);
    Vec3 axis = glm::cross(na, nb);
    // Opposite vectors have no cross product, so any perpendicular axis serves for the half turn.
    if (sqrMagnitude(axis) < 1e-12f) axis = glm::cross(std::abs(na.y) < 0.99f ? kUp : kRight, na);
    Vec3 dir = glm::angleAxis(theta * t, glm::normalize(axis)) * na;
    return dir * lerpUnclamped(la, lb, t);
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a descending range: from 20 to 10, the value 15 gives 0.5.
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float deltaAngle(float a, float b) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, returned as -20.
    // Exactly 180 stays positive.
    float d = repeatDegrees(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

// The result is not wrapped: from 350 to 10 at t = 1 it is 370.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

bool approximately(float a, float b) {
    // Relative tolerance with a floor: 0.001 for values near 1000, but never below 8e-6, so
    // numbers around zero can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

bool approximately(Vec3 a, Vec3 b, float tolerance) { return glm::length(a - b) <= tolerance; }

Mat4 trs(Vec3 p, Quat r, Vec3 s) {
    Mat4 m = glm::mat4_cast(r);
    // Scaling the columns stretches along the object's own axes, before the rotation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1);
    return m;
}

} // namespace engine::math
