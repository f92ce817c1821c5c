#pragma once

#include <cmath>

namespace levelgen {

// Plain vector maths for the generator; it must give the same numbers on
// every machine, so it stays small and explicit.
struct V3 {
    double x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator*(double s, V3 a) { return a * s; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 normalize(V3 a) {
    double l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : V3{0, 0, 0};
}
inline V3 lerp(V3 a, V3 b, double t) { return a + (b - a) * t; }

constexpr double kPi = 3.14159265358979323846;

// Euler angles (degrees; applied Z, then X, then Y) of a frame whose forward
// is f and whose up is close to u.
V3 eulerOf(V3 forward, V3 up);

} // namespace levelgen
