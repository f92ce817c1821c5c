#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The few building blocks every recipe is made of: oscillators, envelopes,
// filters and mixing helpers. Signals are doubles at nominal -1..1.
namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
// A note cut off while it still rings would click; the last few
// milliseconds of every generated note ramp down to silence instead.
constexpr double kDamp = 0.005;

using Mono = std::vector<double>;

struct Stereo {
    Mono left, right;
    explicit Stereo(std::size_t frames = 0) : left(frames), right(frames) {}
};

std::size_t framesOf(double seconds);
double midiHz(double midiNote);

// A running phase in cycles; next() returns the phase, then advances it.
class Phasor {
public:
    double next(double hz);
    double increment() const { return increment_; }

private:
    double phase_ = 0;
    double increment_ = 0;
};

double sine(double phase);
double triangle(double phase);
// Band-limited with polyBLEP so high notes do not alias into hiss.
double saw(double phase, double increment);
double square(double phase, double increment);

// Deterministic white noise (xorshift), the same sequence on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1) {}
    double next(); // -1..1
    double uniform(double lo, double hi);

private:
    std::uint32_t state_;
};

// Second-order filter (the audio cookbook forms); coefficients may be reset
// per sample for sweeps without disturbing the state.
class Biquad {
public:
    void lowpass(double hz, double q);
    void highpass(double hz, double q);
    void bandpass(double hz, double q); // 0 dB peak
    double process(double x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes, as functions of seconds since the note began.
double attackDecay(double t, double attack, double decayTau);
// Held for `held` seconds, then released.
double adsr(double t, double held, double attack, double decay, double sustain, double release);

// A struck or plucked tone as a sum of partials, each with its own decay,
// damped at its end.
struct Partial {
    double ratio; // of the fundamental
    double gain;
    double decayTau; // seconds
};
Mono struck(double hz, double seconds, const std::vector<Partial>& partials, double attack = 0.002);

// Filtered white noise with an envelope already applied by the caller.
Mono noise(double seconds, std::uint32_t seed);

void mixInto(Mono& into, const Mono& sound, std::size_t at, double gain = 1);
// Adds sound starting at `at`, wrapping past the end to the front, so a
// note ringing over the loop point sounds in the loop's first bar.
void mixWrapped(Stereo& loop, const Mono& sound, std::size_t at, double gain, double pan);
// Runs a filter over a loop twice and keeps the second pass, so its state at
// the loop point matches and the result joins without a seam.
Mono filterLoop(const Mono& loop, Biquad filter);

// Short ramps at the ends of one-shot effects, against start and stop clicks.
void fadeEdges(Mono& sound, double inSeconds, double outSeconds);
double peak(const std::vector<double>& samples);
double rms(const std::vector<double>& samples);
void normalise(std::vector<double>& samples, double peakDbfs);
void normalise(Stereo& sound, double peakDbfs);

} // namespace soundgen
