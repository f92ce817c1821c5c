#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// State tints multiplied into the button's graphic.
struct ButtonColors {
    Vec4 normal{1, 1, 1, 1};
    Vec4 pressed{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeSeconds = 0.1f; // real time, so buttons fade while paused too
};

// A clickable element. A click (press and release on the button) runs the
// onClick listeners, unless the button is not interactable: then it ignores
// the pointer and shows the disabled tint. Needs a raycast target graphic on
// itself or a child to be hit.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    UiEvent<> onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable itself and under no canvas group that refuses interaction.
    bool isInteractable() const;

    // The graphic tinted by the button's state: the graphic on the button's
    // own object unless set.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    const ButtonColors& colors() const { return colors_; }
    void setNormalColor(Vec4 color) { colors_.normal = color; }
    void setPressedColor(Vec4 color) { colors_.pressed = color; }
    void setDisabledColor(Vec4 color) { colors_.disabled = color; }
    void setFadeSeconds(float seconds) { colors_.fadeSeconds = seconds; }

    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;
    void onPointerClick(const PointerEventData& data) override;

    void start() override;
    void update() override;
    void onDisable() override;

private:
    Vec4 stateTint() const;

    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
    ButtonColors colors_;
};

} // namespace engine
