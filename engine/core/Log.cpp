/*
 * Sends log lines through one replaceable sink, which starts out as a writer to stderr. Quiet mode
 * is applied inside that writer, so a sink set from outside still receives the Info lines.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

bool quietInfo = false;
// The line being written is a notice, which quiet does not drop.
bool writingNotice = false;

void writeToStderr(LogLevel level, std::string_view message) {
    if (quietInfo && level == LogLevel::Info && !writingNotice) return;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

Log::Sink& sink() {
    // Built on first use, so logging works even from another file's static initialisers.
    static Log::Sink current = writeToStderr;
    return current;
}

} // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::notice(std::string_view message) {
    writingNotice = true;
    write(LogLevel::Info, message);
    writingNotice = false;
}
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
    if (sink()) sink()(level, message);
}

// An empty sink puts the stderr writer back.
Log::Sink Log::setSink(Sink next) { return std::exchange(sink(), next ? std::move(next) : Sink(writeToStderr)); }

void Log::setQuiet(bool quiet) { quietInfo = quiet; }

} // namespace engine
