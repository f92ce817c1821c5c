/*
 * Keeps a group's alpha within 0..1 by clamping values outside it.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

void CanvasGroup::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

} // namespace engine
