#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine() : previous_(currentEngine) { currentEngine = this; }

Engine::~Engine() {
    // Components may still reach the engine from onDestroy.
    scene_.clear();
    subsystems_.clear();
    currentEngine = previous_;
}

Engine& Engine::current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::addSubsystem(std::unique_ptr<Subsystem> owned, std::type_index type, void* typed) {
    subsystemIndex_[type] = typed;
    auto pos = std::upper_bound(subsystems_.begin(), subsystems_.end(), owned->order(),
                                [](int order, const std::unique_ptr<Subsystem>& s) { return order < s->order(); });
    subsystems_.insert(pos, std::move(owned));
}

// The list can grow while a phase runs (a subsystem made on first use): one
// made after the running one's place takes part at once, and the running one,
// moved up by one made before it, does not run again.
template <class Fn> void Engine::eachSubsystem(Fn&& fn) {
    for (size_t i = 0; i < subsystems_.size(); ++i) {
        Subsystem* running = subsystems_[i].get();
        fn(*running);
        while (subsystems_[i].get() != running) ++i;
    }
}

void Engine::runFrame(float frameSeconds) {
    time_.frameCount += 1;
    time_.realtimeSinceStartup += frameSeconds;
    time_.unscaledDeltaTime = std::min(frameSeconds, time_.maximumDeltaTime);
    time_.unscaledTime += time_.unscaledDeltaTime;
    const float scaled = time_.unscaledDeltaTime * time_.timeScale;
    // Keys and sticks steer in real time, as a hand drags.
    input_.applyControls(time_.unscaledDeltaTime);

    // Fixed steps from a residual accumulator of scaled time.
    fixedAccumulator_ += scaled;
    const float frameDelta = scaled;
    while (time_.fixedDeltaTime > 0 && fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        eachSubsystem([](Subsystem& s) { s.beginFixedStep(); });
        scene_.runFixedUpdate();
        eachSubsystem([&](Subsystem& s) { s.fixedStep(time_.fixedDeltaTime); });
        time_.inFixedStep = false;
    }
    time_.fixedStepFraction =
        time_.fixedDeltaTime > 0 ? static_cast<float>(fixedAccumulator_ / time_.fixedDeltaTime) : 0.0f;

    time_.deltaTime = frameDelta;
    time_.time += frameDelta;
    eachSubsystem([&](Subsystem& s) { s.earlyUpdate(frameDelta); });
    scene_.runUpdate();
    coroutines_.resumeFrameWaits();
    eachSubsystem([&](Subsystem& s) { s.update(frameDelta); });
    scene_.runLateUpdate();
    eachSubsystem([](Subsystem& s) { s.render(); });

    coroutines_.resumeEndOfFrame();
    scene_.flushDestroyed();
    eachSubsystem([](Subsystem& s) { s.endOfFrame(); });
}

void Engine::setInBackground(bool background) {
    if (app_.inBackground == background) return;
    app_.inBackground = background;
    scene_.broadcastApplicationPause(background);
    eachSubsystem([background](Subsystem& s) { s.applicationPause(background); });
}

} // namespace engine
