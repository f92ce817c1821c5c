#include "engine/platform/GameLoop.h"

#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"
#include "engine/render/Renderer.h"

namespace engine {

bool GameLoop::run(std::string& error) {
    if (!screenshot_.empty() && frameLimit_ <= 0) {
        error = "a screenshot needs a frame count of at least 1";
        return false;
    }
    while (frameLimit_ < 0 || frames_ < frameLimit_) {
        float dt = backend_.nextFrame(engine_);
        backend_.pollEvents(engine_);
        if (feed_) feed_(engine_);
        engine_.runFrame(dt);
        ++frames_;
        bool last = frames_ == frameLimit_;
        if (last && !screenshot_.empty()) {
            Renderer& renderer = engine_.subsystem<Renderer>();
            if (!renderer.hasGraphics()) {
                error = "no pixels to capture without a window";
                return false;
            }
            if (!renderer.saveScreenshot(screenshot_)) {
                error = "cannot write the screenshot to " + screenshot_;
                return false;
            }
        }
        backend_.present();
        if (engine_.app().quitRequested) break;
    }
    return true;
}

} // namespace engine
