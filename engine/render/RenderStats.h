#pragma once

namespace engine {

// What the last frame drew. Every field except triangles counts draw calls.
struct RenderStats {
    int drawCalls = 0; // all of the ones below
    int meshDraws = 0;
    int skyDraws = 0;
    int particleDraws = 0;
    int uiDraws = 0;
    int shadowDraws = 0;
    long long triangles = 0; // in the camera passes
};

} // namespace engine
