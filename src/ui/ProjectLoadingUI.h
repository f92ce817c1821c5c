#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

// A fill bar that creeps by a thousandth each frame and waits at 90 %, for
// a wait whose length nobody knows.
class ProjectLoadingUI : public engine::Component {
public:
    engine::Ref<engine::Image> progress;
    float curProgress = 0;
    float time = 0;

    void onEnable() override;
    void update() override;

private:
    int steps_ = 0;
};
