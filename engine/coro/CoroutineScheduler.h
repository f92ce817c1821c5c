#pragma once

#include <list>
#include <memory>

#include "engine/core/Object.h"
#include "engine/coro/Task.h"

namespace engine {

class Component;
struct Time;

// Keeps the running tasks of all components and resumes them at their
// phases of the frame.
class CoroutineScheduler {
public:
    explicit CoroutineScheduler(const Time& time) : time_(time) {}
    ~CoroutineScheduler();

    void start(Component& owner, Task task);
    void stopAll(const Component& owner);

    // After the updates: frame, time and predicate waits.
    void resumeFrameWaits();
    // After rendering.
    void resumeEndOfFrame();

    std::size_t running() const { return entries_.size(); }
    const Time& time() const { return time_; }

private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerKey;
        Task::Handle root;
        std::unique_ptr<CoroutineState> state;
    };
    // Destroyed, being destroyed or deactivated: its tasks stop.
    static bool ownerGone(const Entry& entry);
    void resume(Entry& entry);
    bool due(const CoroutineState& state) const;
    void sweep();

    const Time& time_;
    std::list<Entry> entries_;
    int resuming_ = 0;
};

} // namespace engine
