#pragma once

// The forces of the Sky ball's sprint sections and how its follow camera
// keeps the ball in sight. The ball's own body (mass, drag, grip, size) lives
// in its template, Templates/SkyBall.
struct BallTuning {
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

    // The follow camera turns toward the ball's travel in full while that
    // lies within this many degrees of its heading, by a share falling to
    // none at followNoneFrom: a ball knocked or pulled back toward the
    // camera does not swing the view round (steering is in the camera's
    // frame, so a swung view makes "forward" roll back toward the start).
    static constexpr float followAllUpTo = 90;
    static constexpr float followNoneFrom = 135;
    // The sphere the camera's line to the ball is swept with: wider than
    // the near plane's corners, narrower than the ball, so it never starts
    // inside a wall the ball rolls against.
    static constexpr float cameraProbeRadius = 0.25f;
};
