#pragma once

namespace engine {

// The shape of a tween over its normalised time: 0 at the start, 1 at the
// end. Back and Elastic overshoot outside 0..1 on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Swings linearly between the start and the end `overshoot` times
    // (rounded, at least 1), so an odd count ends on the end value. `period`
    // in -1..1 damps the swings: above 0 the low points creep up towards the
    // end value (by `period` at the end), below 0 the high points sink
    // towards the start (by -period at the end); 0 keeps every swing full.
    Flash,
};

// The two shape parameters some eases take: Back's overshoot, Elastic's
// amplitude and period (a fraction of the duration), Flash's count and
// damping. The other eases ignore them.
struct EaseShape {
    float overshoot = 1.70158f;
    float period = 0.0f;
};

// The shape an ease has when a tween names no parameters: Back 1.70158,
// Elastic amplitude 1 with period 0.3 (0.45 in-out), Flash 3 full swings.
EaseShape defaultShape(Ease ease);

// The eased fraction at normalised time t (0..1).
float evaluate(Ease ease, float t, EaseShape shape);
inline float evaluate(Ease ease, float t) { return evaluate(ease, t, defaultShape(ease)); }

} // namespace engine
