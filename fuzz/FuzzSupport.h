#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Thousands of inputs a second each log their faults: the lines are dropped
// unread (what matters is that nothing crashes).
inline void silenceLog() {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
}

} // namespace fuzz
