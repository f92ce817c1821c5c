/*
 * Keeps a button's pressed flag from pointer events and turns it into a tint and a click. The down
 * and up handlers only set the flag; update() reads it together with the interactable state and
 * moves the graphic's tint towards the matching colour, while start() and onDisable() set the tint
 * at once.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::isInteractable() const {
    if (!interactable_) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable()) return false;
    return true;
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return getComponent<Graphic>();
}

Vec4 Button::stateTint() const {
    if (!isInteractable()) return colors_.disabled;
    return pressed_ ? colors_.pressed : colors_.normal;
}

void Button::onPointerDown(const PointerEventData&) {
    if (isInteractable()) pressed_ = true;
}

void Button::onPointerUp(const PointerEventData&) { pressed_ = false; }

void Button::onPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

void Button::start() {
    // No fade in from white for a button that starts disabled.
    if (Graphic* g = targetGraphic()) g->setTint(stateTint());
}

void Button::update() {
    Graphic* g = targetGraphic();
    if (!g) return;
    Vec4 target = stateTint();
    float dt = Engine::current().time().unscaledDeltaTime;
    float step = colors_.fadeSeconds > 0 ? dt / colors_.fadeSeconds : 1.0f;
    Vec4 tint = g->tint();
    // Move every channel at the same rate so the fade takes fadeSeconds.
    Vec4 diff = target - tint;
    // A step of 1 covers a full 0..1 channel in fadeSeconds, so smaller changes end sooner: 0.22
    // at a step of 0.1 takes three frames. Testing span <= step also avoids dividing by zero once
    // the tint has arrived.
    float span = std::max({std::abs(diff.x), std::abs(diff.y), std::abs(diff.z), std::abs(diff.w)});
    g->setTint(span <= step ? target : tint + diff * (step / span));
}

void Button::onDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic()) g->setTint(colors_.normal);
}

} // namespace engine
