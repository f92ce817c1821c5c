#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's debug log. Everything goes through one sink so tests can
// capture lines and the headless demo can stay quiet.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view message);
    // An Info line that its writer has already decided to show (the SDK
    // gates its own lines): printed even while the debug lines are quiet.
    static void notice(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Replaces the sink; returns the previous one so a test can restore it.
    static Sink setSink(Sink sink);
    static void setQuiet(bool quiet);
};

} // namespace engine
