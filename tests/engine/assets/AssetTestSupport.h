#pragma once

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace assets_test {

inline const std::string kFixtures = std::string(ROLLWAY_TEST_DATA) + "/templates";

// Points Resources at the fixture roots (generated first, as in the game)
// with an empty cache.
inline void useFixtureRoots() {
    engine::Resources::setRoots({kFixtures + "/generated", kFixtures + "/source"});
}

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            (level == engine::LogLevel::Error ? errors : others).emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::setSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> others;

private:
    engine::Log::Sink previous_;
};

} // namespace assets_test
