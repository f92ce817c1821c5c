#pragma once

#include "engine/core/Component.h"

namespace engine {

// Settings for a whole subtree: its alpha multiplies every graphic below
// (fading a panel in one value), and it can make the subtree ignore the
// pointer or refuse interaction.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

} // namespace engine
