#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Where a test leaves pictures for a person to look at: the folder named by
// ROLLWAY_TEST_OUTPUT when set, else this run's own temporary folder (which
// the test program removes at its end), so that copies of the suite running
// at once never write over each other.
inline std::filesystem::path testOutputDir(const std::string& topic) {
    const char* chosen = std::getenv("ROLLWAY_TEST_OUTPUT");
    auto dir = (chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path() /
                                                                       "test-output") /
               topic;
    std::filesystem::create_directories(dir);
    return dir;
}
