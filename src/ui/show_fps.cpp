#include "ui/show_fps.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kFontSize = 15;
constexpr float kLabelSize = 200;
constexpr float kLabelFromBottom = 20;
} // namespace

void show_fps::awake() { engine::time().targetFrameRate = 60; }

void show_fps::start() {
    prev_time = engine::time().realtimeSinceStartup;
    engine::GameObject* canvas = engine::scene().find("Canvas");
    if (!canvas) return;
    engine::GameObject* label = engine::scene().createGameObject("show_fps", &canvas->transform());
    auto* rect = label->addComponent<engine::RectTransform>();
    // A 200 x 200 box whose top edge sits 20 units above the bottom left
    // corner, so the one line of text reads just above the screen's edge.
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    rect->setPivot({0, 1});
    auto* text = label->addComponent<engine::Text>();
    text->setColor({1, 1, 1, 1});
    text->setAlignment(engine::TextAnchor::UpperLeft);
    text->setRaycastTarget(false);
    label_ = engine::Ref<engine::GameObject>(label);
}

void show_fps::update() {
    ++i_frames;
    const double now = engine::time().realtimeSinceStartup;
    if (now >= prev_time + time_delta) {
        fps_ = static_cast<float>(i_frames / (now - prev_time));
        prev_time = now;
        i_frames = 0;
    }
    if (!label_) return;
    // Sizes are screen pixels, as an overlay's are, and the label draws over
    // everything the canvas holds, whatever came after it.
    if (auto* canvas = label_->transform().parent()->gameObject().getComponent<engine::Canvas>()) {
        const float unitsPerPixel = 1 / canvas->scaleFactor();
        auto* rect = label_->getComponent<engine::RectTransform>();
        rect->setSizeDelta(engine::Vec2(kLabelSize * unitsPerPixel));
        rect->setAnchoredPosition({0, kLabelFromBottom * unitsPerPixel});
        label_->getComponent<engine::Text>()->setFontSize(static_cast<int>(std::lround(kFontSize * unitsPerPixel)));
    }
    label_->transform().setAsLastSibling();
    char line[32];
    std::snprintf(line, sizeof line, "FPS:%.2f", fps_);
    label_->getComponent<engine::Text>()->setText(line);
}

void show_fps::onDestroy() {
    if (label_) engine::destroy(label_.get());
}
