// The facade's toast: a black strip across the canvas centre with one line
// of white text, gone after 3 s of game time.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/QzTimer.h"
#include "sdk/QzUtils.h"

namespace {
constexpr float kStripHeight = 80;
constexpr float kTextHeight = 60;
constexpr int kFontSize = 45;
constexpr float kSeconds = 3;
// On a screen wider than tall the strip leaves the sides free.
constexpr float kLandscapeWidthShare = 0.7f;
} // namespace

void QzUtils::showMsg(const std::string& text) {
    if (!openAd) return;
    engine::GameObject* canvasObject = engine::scene().find("Canvas");
    auto* canvas = canvasObject ? canvasObject->getComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    const engine::Application& app = engine::app();
    // The strip spans the screen's width, in the canvas's own units.
    float width = canvas->size().x;
    if (app.screenWidth > app.screenHeight) width *= kLandscapeWidthShare;

    engine::GameObject* strip = engine::scene().createGameObject("QzToast", &canvasObject->transform());
    strip->addComponent<engine::RectTransform>()->setSizeDelta({width, kStripHeight});
    auto* backdrop = strip->addComponent<engine::Image>();
    // Black; the alpha of 122 is past the 0..1 scale, so it draws opaque.
    backdrop->setColor({0, 0, 0, 122});
    backdrop->setRaycastTarget(false);

    engine::GameObject* line = engine::scene().createGameObject("Text", &strip->transform());
    line->addComponent<engine::RectTransform>()->setSizeDelta({width, kTextHeight});
    auto* label = line->addComponent<engine::Text>();
    label->setFont(engine::Font::defaultFont());
    label->setFontSize(kFontSize);
    label->setColor({1, 1, 1, 1});
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setRaycastTarget(false);
    label->setText(text);

    engine::Ref<engine::GameObject> toast(strip);
    QzTimer::SetTimeout(kSeconds, [toast] {
        if (toast) engine::destroy(toast.get());
    });
}
