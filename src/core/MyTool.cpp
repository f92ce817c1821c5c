/*
 * Builds a linear, looping scale tween and returns its handle, leaving the caller free to keep it.
 */
#include "core/MyTool.h"

#include "engine/tween/Tweens.h"

engine::Tween MyTool::TweenLocalScale(engine::Transform& trans, engine::Vec3 targetScale, float moveTime,
                                      int loopTime, engine::LoopType loopType) {
    return engine::tween::scale(trans, targetScale, moveTime)
        .ease(engine::Ease::Linear)
        .loops(loopTime, loopType);
}
