#pragma once

#include <cstdint>

namespace levelgen {

// A small seeded generator (xorshift64*): same seed, same levels, on every
// machine and compiler, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int pick(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t state_;
};

} // namespace levelgen
