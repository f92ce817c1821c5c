/*
 * Connects each widget's button to its click handler, which passes the click to the shared
 * platform tool if one exists.
 */
#include "sdk/SdkWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "sdk/QzTool.h"
#include "sdk/QzUtils.h"

namespace {

// Works for a type that has gameObject() and OnBtnClickListener(). An object without a button is
// left unhooked, and the checked reference covers a click after the widget is gone.
template <class Widget> void listenToButton(Widget* widget) {
    auto* button = widget->gameObject().template getComponent<engine::Button>();
    if (!button) return;
    engine::Ref<Widget> self(widget);
    button->onClick.addListener([self] {
        if (self) self->OnBtnClickListener();
    });
}

} // namespace

void MoreGameWidget::awake() { listenToButton(this); }

void MoreGameWidget::OnBtnClickListener() {
    if (QzUtils::qzTool) QzUtils::qzTool->jumpMoreGame();
}

void PrivacyWidget::awake() { listenToButton(this); }

void PrivacyWidget::OnBtnClickListener() {
    if (QzUtils::qzTool) QzUtils::qzTool->jumpPravicy();
}
