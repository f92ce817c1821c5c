/*
 * Maps normalised time to an eased fraction with one formula per ease. evaluate clamps t first;
 * the power eases then get their Out form by running the In curve on u = 1 - t and taking it from
 * 1, and their in-out form by joining two half-size copies at t = 0.5. Bounce, elastic and flash
 * go through the helpers in the unnamed namespace. Nothing is stored between calls, so a result
 * depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal curvature, each shifted to its own centre and lifted so that neighbours
// meet at 1. At t = 1/d the first gives 7.5625 / 2.75² = 1, and the second gives 0.25 + 0.75 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The elastic oscillation at t (0..1 of the wave's own span); an amplitude
// below 1 would not reach the end value, so it is raised to 1.
float elasticWave(float t, EaseShape shape, float defaultPeriod) {
    float a = std::max(shape.overshoot, 1.0f);
    // A period of 0 or less falls back to the default, which also keeps the division below away
    // from zero.
    float p = shape.period > 0 ? shape.period : defaultPeriod;
    // Shifts the phase so that the wave is exactly -1 at t = 1, whatever the amplitude: the sine
    // there is -1/a. With a = 1 and p = 0.3, s is 0.075.
    float s = p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p);
}

float flash(float t, EaseShape shape) {
    const int count = std::max(1, static_cast<int>(std::lround(shape.overshoot)));
    const float scaled = t * count;
    // At t = 1 scaled equals count; the cap keeps that moment in the last swing with s = 1. With
    // count 3 it is swing 2 and the wave ends at 1.
    const int swing = std::min(static_cast<int>(scaled), count - 1);
    const float s = scaled - swing;
    const float wave = swing % 2 == 0 ? s : 1 - s;
    const float damping = std::clamp(shape.period, -1.0f, 1.0f);
    if (damping >= 0) {
        // Squeezes the wave into low..1. With damping 0.5 and an even count, the last low point
        // lands on 0.5.
        const float low = damping * t;
        return low + (1 - low) * wave;
    }
    return (1 + damping * t) * wave;
}

} // namespace

EaseShape defaultShape(Ease ease) {
    switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
        return {1.0f, 0.3f};
    case Ease::InOutElastic:
        return {1.0f, 0.45f};
    case Ease::Flash:
        return {3.0f, 0.0f};
    default:
        return {};
    }
}

float evaluate(Ease ease, float t, EaseShape shape) {
    // The circular eases need this range, since their square roots would turn negative outside it.
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1 - t; // time left, for the Out eases
    const float back = shape.overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - u * u;
    case Ease::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump; the higher powers use the
        // factors 4, 8 and 16 for the same reason.
        return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1 - u * u * u * u;
    case Ease::InOutQuart:
        return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1 - u * u * u * u * u;
    case Ease::InOutQuint:
        return t < 0.5f ? 16 * t * t * t * t * t : 1 - 16 * u * u * u * u * u;
    // The exponential eases are pinned at their ends, which 2^-10 misses.
    case Ease::InExpo:
        return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - u * u);
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (1 + std::sqrt(1 - 4 * u * u)) / 2;
    case Ease::InBack:
        // Dips below 0 while t < back / (back + 1), about 0.63 for the default overshoot, and
        // still ends on 1.
        return t * t * ((back + 1) * t - back);
    case Ease::OutBack:
        return 1 - u * u * ((back + 1) * u - back);
    case Ease::InOutBack: {
        const float b = back * 1.525f;
        return t < 0.5f ? 2 * t * t * ((b + 1) * 2 * t - b) : 1 - 2 * u * u * ((b + 1) * 2 * u - b);
    }
    case Ease::InElastic:
        if (t == 0 || t == 1) return t;
        // The wave ends on -1, so the sign is turned here to end on 1.
        return -elasticWave(t, shape, 0.3f);
    case Ease::OutElastic:
        if (t == 0 || t == 1) return t;
        return 1 + elasticWave(u, shape, 0.3f);
    case Ease::InOutElastic:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? -elasticWave(2 * t, shape, 0.45f) / 2 : 1 + elasticWave(2 * u, shape, 0.45f) / 2;
    case Ease::InBounce:
        return 1 - outBounce(u);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        // Each half runs a full bounce on doubled time and is halved in height, so both meet at
        // 0.5.
        return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::Flash:
        return flash(t, shape);
    }
    return t;
}

} // namespace engine
