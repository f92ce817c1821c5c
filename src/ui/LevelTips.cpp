/*
 * Writes four consecutive level numbers, passing over a missing row, tip, label or text. The sum
 * is widened to long long, so a gamepass near the int limit cannot overflow.
 */
#include "ui/LevelTips.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

void showLevelTips(const engine::Transform* rootLevelTips, int gamepass) {
    if (!rootLevelTips) return;
    for (int i = 0; i < 4; ++i) {
        const engine::Transform* tip = rootLevelTips->child(i + 1);
        const engine::Transform* label = tip ? tip->child(0) : nullptr;
        if (auto* text = label ? label->gameObject().getComponent<engine::Text>() : nullptr)
            text->setText(std::to_string(static_cast<long long>(gamepass) + i));
    }
}
