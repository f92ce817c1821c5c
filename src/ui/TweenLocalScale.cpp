/*
 * Starts an endless linear yoyo on enable and kills it on disable, so re-enabling never stacks
 * tweens.
 */
#include "ui/TweenLocalScale.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void TweenLocalScale::onEnable() {
    tween_ = engine::tween::scale(transform(), tarScale, 1)
                 .ease(engine::Ease::Linear)
                 .loops(-1, engine::LoopType::Yoyo);
}

void TweenLocalScale::onDisable() { tween_.kill(); }
