#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// Base of the plain game-wide records: one instance of T, made with T's
// default constructor on the first fetch and kept until the program ends.
// The first fetch may come from any thread, so creation is guarded by a lock
// and checked again once the lock is held; later fetches take no lock.
template <class T> class Singleton {
public:
    static T& Instance() {
        T* instance = instance_.load(std::memory_order_acquire);
        if (instance) return *instance;
        std::lock_guard lock(creationLock_);
        instance = instance_.load(std::memory_order_relaxed);
        if (!instance) {
            owner_ = std::make_unique<T>();
            instance = owner_.get();
            instance_.store(instance, std::memory_order_release);
        }
        return *instance;
    }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::unique_ptr<T> owner_;
    static inline std::mutex creationLock_;
};
