#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

// A fixed set of threads that run jobs in the order they were given. The
// loading work done aside (pictures decoded for their upload, a level read
// ahead, collision trees built, a document freed) runs on the program's one
// pool, background(): its threads last as long as the program, so the
// allocator keeps memory for these few threads, reused from job to job,
// instead of for as many threads as ever ran at once.
//
// A job's result, or the exception it threw, comes back through its future.
// A job must not wait for a job given after it (it may be queued behind it).
// When no thread could be started, each job runs on the caller's thread
// when it is given.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    // Runs every job already given, then ends the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <class F> std::future<std::invoke_result_t<F&>> submit(F job) {
        using R = std::invoke_result_t<F&>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(job));
        auto result = task->get_future();
        push([task] { (*task)(); });
        return result;
    }

    unsigned threadCount() const { return static_cast<unsigned>(threads_.size()); }

    static WorkerPool& background();

private:
    void push(std::function<void()> job);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine
