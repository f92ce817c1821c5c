#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

// A hint that breathes: while enabled, the object scales to tarScale and
// back, one second each way, for ever.
class TweenLocalScale : public engine::Component {
public:
    engine::Vec3 tarScale{1, 1, 1};

    void onEnable() override;
    void onDisable() override;

private:
    engine::Tween tween_;
};
