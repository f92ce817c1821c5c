#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

// Asks for 60 frames a second and shows the frames counted over each half
// second of real time, at the bottom left of the screen.
class show_fps : public engine::Component {
public:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    float fps() const { return fps_; }

private:
    float time_delta = 0.5f;
    double prev_time = 0;
    float fps_ = 0;
    int i_frames = 0;
    engine::Ref<engine::GameObject> label_;
};
