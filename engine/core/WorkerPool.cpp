#include "engine/core/WorkerPool.h"

#include <system_error>

namespace engine {

WorkerPool::WorkerPool(unsigned threads) {
    try {
        for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for; with none, jobs run where given.
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

WorkerPool& WorkerPool::background() {
    // Enough for the pictures of a screen to decode side by side, few enough
    // that their arenas stay few.
    static WorkerPool pool(4);
    return pool;
}

void WorkerPool::push(std::function<void()> job) {
    if (threads_.empty()) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // stopping, every job done
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(); // a packaged task: what it throws goes to its future
    }
}

} // namespace engine
