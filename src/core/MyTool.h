#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

// Small tween helpers shared by the panels.
class MyTool {
public:
    MyTool() = delete;

    // Scales trans locally to targetScale over moveTime seconds with the
    // linear ease, loopTime times (-1: for ever) in the given loop style.
    static engine::Tween TweenLocalScale(engine::Transform& trans, engine::Vec3 targetScale, float moveTime,
                                         int loopTime, engine::LoopType loopType);
};
