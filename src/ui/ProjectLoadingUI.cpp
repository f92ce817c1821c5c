#include "ui/ProjectLoadingUI.h"

#include <algorithm>

#include "engine/ui/Image.h"

namespace {
constexpr float kStopAt = 0.9f;
constexpr float kStep = 0.001f;
} // namespace

void ProjectLoadingUI::onEnable() {
    steps_ = 0;
    curProgress = 0;
    time = 0;
    if (progress) progress->setFillAmount(0);
}

void ProjectLoadingUI::update() {
    if (!progress || progress->fillAmount() >= kStopAt) return;
    // Counted in whole steps, so that 900 of them make 0.9 exactly rather
    // than a float sum a hair short of it.
    ++steps_;
    curProgress = std::min(static_cast<float>(steps_) * kStep, kStopAt);
    progress->setFillAmount(curProgress);
}
