#pragma once

#include "engine/core/TransformInterpolator.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Scene;
class RenderSettings;

// The renderer's decisions, without GL: which cameras draw what, culled to
// their view, grouped into draw calls and sorted; the light and its shadow
// volume; particle billboards; the UI batches. Both devices draw from it,
// so the null device sees the same frame as the GL one. Objects moved in
// physics steps are drawn where the corrections put them.
class RenderFrameBuilder {
public:
    void build(Scene& scene, const RenderSettings& settings, int width, int height,
               const TransformInterpolator::Corrections& corrections, RenderFrame& frame);
};

} // namespace engine
