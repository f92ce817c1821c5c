#include "ui/CoinCountUp.h"

#include <string>

#include "core/PlayerDataMgr.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

void startCoinCountUp(engine::Text& counter, int reward, float& progress) {
    engine::Ref<engine::Text> text(&counter);
    engine::tween::scale(counter.transform(), {1.1f, 1.1f, 0}, 0.1f).onComplete([text, reward, &progress] {
        if (!text) return;
        progress += 0.2f;
        const int shown = PlayerDataMgr::Instance().Money + static_cast<int>(progress * static_cast<float>(reward));
        text->setText(std::to_string(shown));
        engine::tween::scale(text->transform(), {1, 1, 0}, 0.1f).onComplete([text, reward, &progress] {
            if (text && progress < 1) startCoinCountUp(*text, reward, progress);
        });
    });
}
