/*
 * Keeps the object's transform tracked by the interpolator while enabled; disabling looks the
 * interpolator up and skips untracking when none is found.
 */
#include "engine/render/InterpolatedTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/TransformInterpolator.h"

namespace engine {

void InterpolatedTransform::onEnable() { TransformInterpolator::current().track(transform()); }

void InterpolatedTransform::onDisable() {
    if (auto* poses = Engine::current().findSubsystem<TransformInterpolator>()) poses->untrack(transform());
}

} // namespace engine
