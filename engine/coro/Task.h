#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct CoroutineState;

// A resumable task owned by a component: write it as a coroutine returning
// Task and wait with co_await nextFrame(), seconds(t), realSeconds(t),
// endOfFrame(), waitUntil(pred), or another Task (which runs to its end
// before the caller goes on).
class Task {
public:
    struct promise_type {
        CoroutineState* state = nullptr;       // the scheduler entry this task runs under
        std::coroutine_handle<> continuation;  // the task awaiting this one
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it as a child of the current one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind { Resume, NextFrame, ScaledTime, RealTime, EndOfFrame, Predicate, Done };

struct CoroutineState {
    std::coroutine_handle<> leaf;  // the innermost suspended task
    WaitKind wait = WaitKind::Resume;
    double until = 0;              // time for the timed waits
    long long frame = 0;           // frame in which the wait began
    std::function<bool()> predicate;
};

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};

// Resumes after the next frame's updates.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes once this many seconds of scaled game time have passed.
inline WaitAwaiter seconds(float s) { return {WaitKind::ScaledTime, s, {}}; }
// Resumes after this many seconds of real time, whatever the time scale.
inline WaitAwaiter realSeconds(float s) { return {WaitKind::RealTime, s, {}}; }
// Resumes at the end of the current frame, after rendering.
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Resumes in the first frame in which pred() holds (checked after updates).
inline WaitAwaiter waitUntil(std::function<bool()> pred) { return {WaitKind::Predicate, 0, std::move(pred)}; }

} // namespace engine
