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

    // Sprint sections: gravity is off inside and these forces hold the ball
    // to the pipe and carry it. The pipes are 90 to 130 m long and the
    // camera trails by a lerp, so a sprint is a boost to the fastest a
    // player can roll (maxAngular 50 rad/s at radius 0.45: 22.5 m/s) and a
    // small kick out of it, not a launch. 15 m/s² of push reaches that
    // speed within the first 20 m of a pipe; past it the ball slips and the
    // pipe's friction under the press holds it there.
    static constexpr float sprintPush = 1500; // N along the camera, every physics step
    // Twice the Sky's gravity: firm enough to keep the ball on the pipe
    // while a spiral rolls the camera, soft enough that the solver keeps the
    // ball on the surface (25 g sank it into the track and bounced it off).
    static constexpr float sprintPressDown = 4000; // N toward the camera's down, every physics step
    // A kick of 5 m/s at the exit (force × 0.02 s step / 100 kg).
    static constexpr float sprintExitPush = 25000; // N along the camera, once, at "Ball_Stop"
};
