#pragma once

namespace engine {

// The frame clock. Scaled values stop while timeScale is 0; real values
// never do. Inside a physics step deltaTime reads the fixed step.
struct Time {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    // Longest frame the clock accepts; longer frames are cut to it.
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    long long frameCount = 0;
    int targetFrameRate = 60;
    // How far the frame has got toward the next physics step, 0..1: what
    // drawing interpolates the last two steps' poses by.
    float fixedStepFraction = 0;
    bool inFixedStep = false;
};

} // namespace engine
