#pragma once

// The Sky ball's feel: every value the level content does not decide, in
// one place.
struct BallTuning {
    // The mass zones give the ball back 100, so 100 is its normal mass.
    static constexpr float mass = 100;
    // The tracks are laid out for a ball whose centre rides 0.45 above them.
    static constexpr float radius = 0.45f;
    // A light air drag: downhill runs level out, a flick still carries.
    static constexpr float drag = 0.2f;
    // A released ball coasts for a few seconds instead of rolling for ever.
    static constexpr float angularDrag = 0.5f;
    // Grip enough that full torque rolls the ball rather than spinning it.
    static constexpr float friction = 0.8f;
    // Pixels of pointer motion per axis unit: a brisk drag (600 px/s at
    // 60 fps) is one unit a frame, about 17 m/s² of rolling push; the clamp of
    // 15 is a 150-pixel flick, the air limit of 3 a 30-pixel one.
    static constexpr float pointerAxisScale = 0.1f;
};
