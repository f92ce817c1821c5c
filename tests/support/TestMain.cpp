#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Each run of a test program gets a folder of its own and points TMPDIR
    // at it, so the temporary files of tests never meet those of another
    // copy of the suite running at the same time. A test that forgets its
    // own data directory must never touch the developer's real save file.
    std::string pattern = (std::filesystem::temp_directory_path() / "rollway-tests-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("rollway tests: cannot make a temporary folder");
        return 1;
    }
    const std::filesystem::path home = pattern;
    setenv("TMPDIR", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    engine::Log::setQuiet(true);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
