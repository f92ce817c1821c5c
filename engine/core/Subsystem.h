#pragma once

namespace engine {

class Engine;

// A service that takes part in the frame (physics, tweens, audio, HTTP...).
// Each phase hook is called once per frame (fixedStep once per physics
// step) in the frame order of Engine::runFrame; subsystems of one phase run by
// ascending order().
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual int order() const { return 0; }
    // Before the components' fixedUpdate, once per physics step.
    virtual void beginFixedStep() {}
    // After the components' fixedUpdate, once per physics step.
    virtual void fixedStep(float /*dt*/) {}
    // After the physics steps and before the components' update: input
    // consumers (the UI event system) run here so that button call-backs
    // and pointer handlers come before any update of the frame.
    virtual void earlyUpdate(float /*dt*/) {}
    // After the components' update and the coroutines.
    virtual void update(float /*dt*/) {}
    // After lateUpdate: draw.
    virtual void render() {}
    // After deferred destruction.
    virtual void endOfFrame() {}
    virtual void applicationPause(bool /*paused*/) {}
};

} // namespace engine
