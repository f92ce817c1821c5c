/*
 * Pulses a text counter and starts itself again until progress reaches 1, each pulse launching the
 * next from the completion callback of its shrinking tween.
 */
#include "ui/CoinCountUp.h"

#include <string>
#include <utility>

#include "core/PlayerDataMgr.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

void startCoinCountUp(engine::Text& counter, int reward, float& progress, std::function<void()> done) {
    engine::Ref<engine::Text> text(&counter);
    engine::tween::scale(counter.transform(), {1.1f, 1.1f, 0}, 0.1f)
        .onComplete([text, reward, &progress, done = std::move(done)] {
            // The text can be gone by the time the tween completes.
            if (!text) return;
            progress += 0.2f;
            // Money is read again at each pulse: with Money 100 and reward 50 the counter shows
            // 110, 120, 130, 140 and 150.
            const int shown =
                PlayerDataMgr::Instance().Money + static_cast<int>(progress * static_cast<float>(reward));
            text->setText(std::to_string(shown));
            engine::tween::scale(text->transform(), {1, 1, 0}, 0.1f).onComplete([text, reward, &progress, done] {
                if (!text) return;
                if (progress < 1)
                    startCoinCountUp(*text, reward, progress, done);
                else if (done)
                    done();
            });
        });
}
