/*
 * Drives the engine through a backend, one frame per pass, until the frame limit, a quit request
 * or a failed capture. Wanted captures wait in captures_ and are written after the frame has run
 * and before it is presented.
 */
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
        if (tap_) tap_(engine_, dt);
        engine_.runFrame(dt);
        ++frames_;
        // frames_ already counts this frame, so a limit of 3 matches on the third. A quit before
        // the limit leaves this screenshot unwritten.
        if (frames_ == frameLimit_ && !screenshot_.empty()) captures_.push_back(screenshot_);
        for (const std::string& path : captures_)
            if (!capture(path, error)) return false;
        captures_.clear();
        backend_.present();
        if (frames_ == 1 && firstShown_) firstShown_();
        // Tested after present(), so the frame that asked to quit is still shown.
        if (engine_.app().quitRequested) break;
    }
    return true;
}

bool GameLoop::capture(const std::string& pngPath, std::string& error) {
    Renderer& renderer = engine_.subsystem<Renderer>();
    if (!renderer.hasGraphics()) {
        error = "no pixels to capture without a window";
        return false;
    }
    if (!renderer.saveScreenshot(pngPath)) {
        error = "cannot write the screenshot to " + pngPath;
        return false;
    }
    return true;
}

} // namespace engine
