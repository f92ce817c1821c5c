/*
 * Guards a save with flock on a file: what counts is the lock on the open descriptor, not that the
 * file exists, so a leftover file blocks nobody.
 */
#include "engine/storage/InstanceLock.h"

#include <cerrno>
#include <system_error>

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::filesystem::path& lockFile, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(lockFile.parent_path(), ec);
    // O_CLOEXEC keeps the descriptor out of programs started by exec, which would otherwise hold
    // the lock after this process ends. A folder that could not be created shows up here as a
    // failed open.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder that takes no new file (read-only) cannot be saved to
        // either, so there is nothing two copies could fight over.
        Log::warning("cannot make the lock file '" + lockFile.string() +
                     "': " + std::error_code(errno, std::generic_category()).message() + "; running without it");
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "another copy of the game is running with the save in '" +
                                         lockFile.parent_path().string() + "'"
                                   : "cannot lock '" + lockFile.string() +
                                         "': " + std::error_code(why, std::generic_category()).message();
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    // Closing drops the lock; -1 marks an object that holds none.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace engine
