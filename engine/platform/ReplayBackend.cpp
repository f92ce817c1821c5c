#include "engine/platform/ReplayBackend.h"

#include "engine/core/Engine.h"

namespace engine {

float ReplayBackend::nextFrame(Engine& engine) {
    return next_ < frames_.size() ? frames_[next_].seconds : HeadlessBackend::nextFrame(engine);
}

void ReplayBackend::pollEvents(Engine& engine) {
    HeadlessBackend::pollEvents(engine);
    if (next_ < frames_.size()) frames_[next_++].apply(engine);
    // The recorded run ended with its last frame.
    if (next_ == frames_.size()) engine.app().quitRequested = true;
}

} // namespace engine
