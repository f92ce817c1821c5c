#pragma once

#include <cstdint>
#include <optional>

// The one wall clock of the SDK (milliseconds since the Unix epoch, UTC).
// The ad policy measures its quiet period and spacing on it; tests fix it
// so those rules can be checked without waiting.
class QzClock {
public:
    static std::int64_t nowMilliseconds();

    // Fixes the clock at ms until useSystemClock().
    static void set(std::int64_t ms);
    // Moves a fixed clock on (it is fixed at the system time first if it was not).
    static void advance(std::int64_t ms);
    static void useSystemClock();

private:
    static inline std::optional<std::int64_t> fixed_;
};
