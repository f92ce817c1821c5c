#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

// The button on an element, or null when there is no element or no button.
inline engine::Button* buttonOn(const engine::Transform* element) {
    return element ? element->gameObject().getComponent<engine::Button>() : nullptr;
}

// Runs panel's action on every click of button for as long as the panel
// lives; a missing button is passed over.
template <class Panel> void hookButton(engine::Button* button, Panel* panel, void (Panel::*action)()) {
    if (!button) return;
    engine::Ref<Panel> self(panel);
    button->onClick.addListener([self, action] {
        if (self && !self->isDestroying()) (self.get()->*action)();
    });
}
