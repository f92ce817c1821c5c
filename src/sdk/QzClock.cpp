/*
 * Answers the time in milliseconds from the system clock, or from one shared fixed value while
 * that is set, which advance() moves on.
 */
#include "sdk/QzClock.h"

#include <chrono>

namespace {

std::int64_t systemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

std::int64_t QzClock::nowMilliseconds() { return fixed_ ? *fixed_ : systemMilliseconds(); }

void QzClock::set(std::int64_t ms) { fixed_ = ms; }

void QzClock::advance(std::int64_t ms) { fixed_ = nowMilliseconds() + ms; }

void QzClock::useSystemClock() { fixed_.reset(); }
