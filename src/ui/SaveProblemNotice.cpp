/*
 * Builds a coloured strip with a line of text, keeps it in front of its siblings and removes it
 * after 12 seconds. start makes the strip, update watches the clock and the sibling order, and
 * onDestroy takes the strip away.
 */
#include "ui/SaveProblemNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr double kShownSeconds = 12;
constexpr float kStripHeight = 150;
} // namespace

void SaveProblemNotice::start() {
    // Real time rather than game time, since a pause sets timeScale to 0.
    shownAt_ = engine::time().realtimeSinceStartup;
    engine::GameObject* strip = engine::scene().createGameObject("SaveProblemNotice", &transform());
    auto* rect = strip->addComponent<engine::RectTransform>();
    // Anchored to both top corners with no extra width, the strip spans its parent and hangs 150
    // units down from the top edge.
    rect->setAnchorMin({0, 1});
    rect->setAnchorMax({1, 1});
    rect->setPivot({0.5f, 1});
    rect->setSizeDelta({0, kStripHeight});
    auto* backdrop = strip->addComponent<engine::Image>();
    backdrop->setColor({0.62f, 0.09f, 0.12f, 0.92f});
    backdrop->setRaycastTarget(false);

    engine::GameObject* line = engine::scene().createGameObject("Text", &strip->transform());
    line->addComponent<engine::RectTransform>()->stretchToParent();
    auto* text = line->addComponent<engine::Text>();
    text->setText("Progress will not be saved this time:\n" + why);
    text->setFontSize(34);
    text->setFontStyle(engine::FontStyle::Bold);
    text->setColor({1, 1, 1, 1});
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
    strip_ = engine::Ref<engine::GameObject>(strip);
}

void SaveProblemNotice::update() {
    if (!strip_) return;
    if (engine::time().realtimeSinceStartup - shownAt_ > kShownSeconds) {
        // Only this component goes, not the object it sits on; onDestroy then removes the strip.
        engine::destroy(this);
        return;
    }
    // Panels opened after it must not cover it.
    strip_->transform().setAsLastSibling();
}

void SaveProblemNotice::onDestroy() {
    if (strip_) engine::destroy(strip_.get());
}
