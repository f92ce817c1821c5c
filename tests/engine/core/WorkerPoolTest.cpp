/*
 * Checks that a thread pool runs the jobs it is given and hands back their results or exceptions
 * through futures. The tests submit lambdas and read the futures, with pools of zero to three
 * threads, from one caller or several, and with jobs still queued at destruction. They order the
 * work with futures and joins instead of sleeps, so the outcome does not hang on timing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/WorkerPool.h"

using namespace engine;

TEST(WorkerPoolTest, EveryJobRunsAndItsResultComesBack) {
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE("threads: " + std::to_string(threads));
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threadCount(), threads);
        std::vector<std::future<int>> squares;
        for (int i = 0; i < 100; ++i) squares.push_back(pool.submit([i] { return i * i; }));
        for (int i = 0; i < 100; ++i) EXPECT_EQ(squares[i].get(), i * i);
    }
}

TEST(WorkerPoolTest, AJobsExceptionReachesTheCallerAndTheThreadGoesOn) {
    WorkerPool pool(1);
    auto failed = pool.submit([]() -> int { throw std::runtime_error("damaged file"); });
    auto next = pool.submit([] { return std::string("after"); });
    EXPECT_EQ(next.get(), "after"); // the one thread went on past the failed job
    try {
        failed.get();
        ADD_FAILURE() << "the exception was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "damaged file");
    }
}

TEST(WorkerPoolTest, JobsRunOffTheCallersThreadOnThePoolsOwn) {
    WorkerPool pool(2);
    std::vector<std::future<std::thread::id>> ran;
    for (int i = 0; i < 20; ++i) ran.push_back(pool.submit([] { return std::this_thread::get_id(); }));
    std::vector<std::thread::id> seen;
    for (auto& id : ran) {
        auto where = id.get();
        EXPECT_NE(where, std::this_thread::get_id());
        // Collects the distinct ids. One thread may happen to take all twenty jobs, so the count
        // below has an upper limit but no check for exactly 2.
        if (std::find(seen.begin(), seen.end(), where) == seen.end()) seen.push_back(where);
    }
    EXPECT_LE(seen.size(), 2u); // the same threads serve job after job
}

TEST(WorkerPoolTest, DestroyedWithJobsPendingItRunsThemAllFirst) {
    std::atomic<int> done{0};
    std::vector<std::future<void>> pending;
    {
        WorkerPool pool(1);
        std::promise<void> open;
        // Shared because the job's lambda keeps its own copy, which stays usable after open goes
        // out of scope ahead of the pool.
        auto gate = open.get_future().share();
        // The first job holds the only thread, so the others are still queued
        // when the pool is destroyed.
        pending.push_back(pool.submit([gate, &done] {
            gate.wait();
            ++done;
        }));
        for (int i = 0; i < 50; ++i) pending.push_back(pool.submit([&done] { ++done; }));
        // Must come before the scope ends: the pool's destructor waits for the first job, which
        // waits for this.
        open.set_value();
    }
    EXPECT_EQ(done.load(), 51);
    for (auto& job : pending) EXPECT_EQ(job.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(WorkerPoolTest, WithoutThreadsAJobRunsWhenGiven) {
    WorkerPool pool(0);
    EXPECT_EQ(pool.threadCount(), 0u);
    auto where = pool.submit([] { return std::this_thread::get_id(); });
    // Ready without any waiting means the job ran inside submit; otherwise the assertion ends the
    // test here, before get could block.
    ASSERT_EQ(where.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(where.get(), std::this_thread::get_id());
}

TEST(WorkerPoolTest, JobsGivenFromSeveralThreadsAllRun) {
    WorkerPool pool(3);
    std::atomic<int> sum{0};
    std::vector<std::thread> givers;
    for (int g = 0; g < 4; ++g)
        givers.emplace_back([&pool, &sum] {
            std::vector<std::future<void>> mine;
            for (int i = 1; i <= 25; ++i) mine.push_back(pool.submit([&sum, i] { sum += i; }));
            for (auto& job : mine) job.get();
        });
    for (auto& giver : givers) giver.join();
    // Each giver adds 1 to 25, which is 325, so the four make 1300.
    EXPECT_EQ(sum.load(), 4 * (25 * 26 / 2));
}
