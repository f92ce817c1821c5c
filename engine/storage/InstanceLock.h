#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One running copy of the game per save: an exclusive lock on a file next
// to the save, held for the life of this object (the system drops it when
// the process ends, however it ends).
class InstanceLock {
public:
    // Null when another process holds the lock, with the reason in error.
    // Where the lock file cannot be made (a read-only folder) it gives a lock
    // that holds nothing, with a warning.
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& lockFile, std::string& error);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace engine
