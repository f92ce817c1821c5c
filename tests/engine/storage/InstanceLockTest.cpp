#include "engine/storage/InstanceLock.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace {

// Whether a separate process (locks are per open file, so a fork tells
// what a second copy of the game would see) can take the lock now.
bool anotherProcessCanLock(const std::filesystem::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::string error;
        ::_exit(engine::InstanceLock::acquire(file, error) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceLockTest, OneCopyPerSaveFolderUntilTheFirstLetsGo) {
    TempDir dir;
    const auto file = dir.path() / "save" / "rollway.lock";
    std::string error;
    auto first = engine::InstanceLock::acquire(file, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_FALSE(anotherProcessCanLock(file));
    auto second = engine::InstanceLock::acquire(file, error);
    EXPECT_EQ(second, nullptr) << "a second lock in the same process is refused too";
    EXPECT_EQ(error, "another copy of the game is running with the save in '" + (dir.path() / "save").string() + "'");
    first.reset();
    EXPECT_TRUE(anotherProcessCanLock(file));
}

} // namespace
