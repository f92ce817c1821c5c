#pragma once

#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

// Frames that each draw one triangle in one of the states the game's draws
// come in (a program, its pass's blending, depth and culling, its target
// framebuffer, and the kind of picture it samples), placed where nothing of
// it reaches the screen or the shadow map: outside the view, or of no area
// for the sky. The software rasteriser compiles its code for a draw state at
// the first draw in it; a device draws these ahead, one a frame, so that the
// frame that first shows a scene does not wait for that. The ones the first
// scene of a mode needs come first.
//
// Their vertices lie outside clip space under identity matrices; a device
// draws a warm-up's sky from vertex kNoAreaSkyVertex on.
std::vector<RenderFrame> drawWarmUpFrames();

// The sky's vertex shader puts every vertex past the third on one corner of
// the screen: three of them make a triangle of no area.
inline constexpr int kNoAreaSkyVertex = 3;

} // namespace engine
