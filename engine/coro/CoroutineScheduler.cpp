/*
 * Drives component coroutines through one list of entries, each with a root task and a state
 * shared by the tasks nested under it. A wait writes its kind and deadline into that state and
 * suspends; the two resume passes pick the entries whose wait is over and continue the innermost
 * task. Stopping only marks an entry Done, and sweep frees it once no task is running.
 */
#include "engine/coro/CoroutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // A finished child passes control straight to the task awaiting it; a root has none, and the
    // no-op handle returns to whoever resumed it.
    auto next = h.promise().continuation;
    return next ? next : std::noop_coroutine();
}

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    // Sharing the parent's state lets a wait deep in a child suspend the whole chain under one
    // entry.
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    return handle_;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    CoroutineState* state = h.promise().state;
    if (!state) return; // a task awaited outside the scheduler never resumes
    if (state->wait == WaitKind::Done) return; // stopped while it ran: stays stopped
    const Time& time = Engine::current().time();
    state->leaf = h;
    state->wait = kind;
    state->frame = time.frameCount;
    state->predicate = std::move(predicate);
    if (kind == WaitKind::ScaledTime) state->until = time.time + amount;
    if (kind == WaitKind::RealTime) state->until = time.realtimeSinceStartup + amount;
}

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& e : entries_)
        if (e.root) e.root.destroy();
}

void CoroutineScheduler::start(Component& owner, Task task) {
    Task::Handle handle = task.release();
    if (!handle) return;
    // A list keeps this reference valid when the task, run at once up to its first wait, starts
    // further tasks.
    auto& entry = entries_.emplace_back(Entry{Ref<Component>(&owner), &owner, handle, std::make_unique<CoroutineState>()});
    handle.promise().state = entry.state.get();
    entry.state->leaf = handle;
    resume(entry);
    sweep();
}

void CoroutineScheduler::resume(Entry& entry) {
    ++resuming_;
    entry.state->wait = WaitKind::Resume;
    entry.state->leaf.resume();
    --resuming_;
    // The leaf may have been a child, so the root is asked whether the whole task has ended.
    if (entry.root.done()) entry.state->wait = WaitKind::Done;
}

bool CoroutineScheduler::ownerGone(const Entry& entry) {
    const Component* owner = entry.owner.get();
    return !owner || owner->isDestroying() || !owner->gameObject().activeInHierarchy();
}

void CoroutineScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.ownerKey == &owner) e.state->wait = WaitKind::Done;
    sweep();
}

// The frame test makes seconds(0) begun in frame 7 wait until frame 8; predicates have no such
// test.
bool CoroutineScheduler::due(const CoroutineState& s) const {
    switch (s.wait) {
    case WaitKind::NextFrame: return time_.frameCount > s.frame;
    case WaitKind::ScaledTime: return time_.time >= s.until && time_.frameCount > s.frame;
    case WaitKind::RealTime: return time_.realtimeSinceStartup >= s.until && time_.frameCount > s.frame;
    case WaitKind::Predicate: return s.predicate && s.predicate();
    default: return false;
    }
}

void CoroutineScheduler::resumeFrameWaits() {
    // Tasks started during this pass are appended beyond count and wait for a later one.
    size_t count = entries_.size();
    auto it = entries_.begin();
    for (size_t i = 0; i < count && it != entries_.end(); ++i, ++it) {
        Entry& e = *it;
        if (e.state->wait == WaitKind::Done) continue;
        // Checked whatever the wait, so an owner found inactive here loses its tasks for good;
        // reactivating it does not bring them back.
        if (ownerGone(e)) {
            e.state->wait = WaitKind::Done;
            continue;
        }
        if (due(*e.state)) resume(e);
    }
    sweep();
}

void CoroutineScheduler::resumeEndOfFrame() {
    size_t count = entries_.size();
    auto it = entries_.begin();
    for (size_t i = 0; i < count && it != entries_.end(); ++i, ++it) {
        Entry& e = *it;
        if (e.state->wait != WaitKind::EndOfFrame) continue;
        if (ownerGone(e)) {
            e.state->wait = WaitKind::Done;
            continue;
        }
        resume(e);
    }
    sweep();
}

void CoroutineScheduler::sweep() {
    if (resuming_ > 0) return; // never free a frame that is running
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->state->wait == WaitKind::Done) {
            // Frame first, entry second: destructors of the task's locals run while its state
            // still exists.
            it->root.destroy();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
