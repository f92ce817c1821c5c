/*
 * Builds an ad panel from the description look() returns and wires its buttons. awake reuses
 * children that already carry a part's name and creates the others, then bind routes each click by
 * part name to OnBtnClickListener, which closes the panel or logs a line.
 */
#include "sdk/QzNativeAdPlaceholder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
// Button.h needs Graphic complete before it.
#include "engine/ui/Graphic.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/QzUtils.h"

namespace {

const engine::Vec4 kPanel{0.12f, 0.12f, 0.16f, 0.9f};
const engine::Vec4 kButton{0.95f, 0.55f, 0.1f, 1};

engine::GameObject* makePart(engine::GameObject& parent, const char* name, engine::Vec2 size,
                             engine::Vec2 position, const char* label) {
    engine::GameObject* part = engine::scene().createGameObject(name, &parent.transform());
    auto* rect = part->addComponent<engine::RectTransform>();
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(position);
    part->addComponent<engine::Image>()->setColor(kButton);
    part->addComponent<engine::Button>();
    engine::GameObject* caption = engine::scene().createGameObject("Text", &part->transform());
    caption->addComponent<engine::RectTransform>()->stretchToParent();
    auto* text = caption->addComponent<engine::Text>();
    text->setText(label);
    // The caption takes 45% of the part's height, rounded down: a height of 50 gives size 22. It
    // is no raycast target, so clicks reach the button beneath it.
    text->setFontSize(static_cast<int>(size.y * 0.45f));
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
    return part;
}

} // namespace

void QzNativeAdPlaceholder::awake() {
    const Look l = look();
    // Size and colour are applied only to components added here, so an object that already has
    // them keeps its own layout and look.
    if (!getComponent<engine::RectTransform>())
        gameObject().addComponent<engine::RectTransform>()->setSizeDelta(l.size);
    if (!getComponent<engine::Image>()) gameObject().addComponent<engine::Image>()->setColor(kPanel);
    for (const Part& p : l.parts) {
        engine::Transform* existing = transform().find(p.name);
        engine::GameObject* part =
            existing ? &existing->gameObject() : makePart(gameObject(), p.name, p.size, p.position, p.label);
        bind(*part, p.name);
    }
}

void QzNativeAdPlaceholder::bind(engine::GameObject& part, const std::string& name) {
    // The name is captured by value because the listener outlives this call. A reused part without
    // a Button gets no listener.
    if (auto* button = part.getComponent<engine::Button>())
        button->onClick.addListener([this, name] { OnBtnClickListener(name); });
}

// Other part names are passed to logButton and have no further effect.
void QzNativeAdPlaceholder::OnBtnClickListener(const std::string& btnName) {
    logButton(btnName);
    if (btnName == "BtnClose")
        engine::destroy(&gameObject());
    else if (btnName == "BtnDownLoad" || btnName == "BtnHideDownLoad")
        QzUtils::showLog(clickLine());
}
