/*
 * Supplies the sample-level tools for building sounds: waves, noise, a two-pole filter, envelopes,
 * mixing and level setting. A Phasor turns frequency into a phase from 0 up to 1, a wave function
 * turns the phase into a sample, and an envelope scales it by time in seconds. Phasor, Noise and
 * Biquad carry state between calls, so samples must be fed in order. Mixing does not clip, so sums
 * may pass 1 until normalise scales them.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// Smooths a jump at the wrap over one sample on either side. It gives -1 at phase 0 and nearly 1
// just before the wrap, so subtracting it brings both sides of the saw's jump to 0.
double polyBlep(double phase, double increment) {
    if (increment <= 0) return 0;
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1;
    }
    if (phase > 1 - increment) {
        const double t = (phase - 1) / increment;
        return t * t + t + t + 1;
    }
    return 0;
}

} // namespace

std::size_t framesOf(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

double midiHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12); }

// Returns the phase from before the step, so a new tone starts at its initial phase.
double Phasor::next(double hz) {
    const double current = phase_;
    increment_ = hz / kRate;
    phase_ += increment_;
    phase_ -= std::floor(phase_);
    return current;
}

double sine(double phase) { return std::sin(2 * kPi * phase); }

double triangle(double phase) { return 1 - 4 * std::abs(phase - 0.5); }

double saw(double phase, double increment) { return 2 * phase - 1 - polyBlep(phase, increment); }

// A square jumps twice a cycle; the copy shifted by half a cycle places the second correction at
// phase 0.5.
double square(double phase, double increment) {
    double shifted = phase + 0.5;
    shifted -= std::floor(shifted);
    return (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, increment) - polyBlep(shifted, increment);
}

// A 32-bit xorshift, scaled from 0..4294967295 to -1..1. A state of 0 would never change, so it
// must not be 0.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1;
}

double Noise::uniform(double lo, double hi) { return lo + (next() + 1) * 0.5 * (hi - lo); }

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::lowpass(double hz, double q) {
    // The clamp keeps a swept cutoff above zero and below half the sample rate, where the formulas
    // hold.
    const double w = 2 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double hz, double q) {
    const double w = 2 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double hz, double q) {
    const double w = 2 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be saved before the newer one overwrites it.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double attackDecay(double t, double attack, double decayTau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // An attack of 0 starts here at full level, since the division above is then never reached.
    return std::exp(-(t - attack) / decayTau);
}

double adsr(double t, double held, double attack, double decay, double sustain, double release) {
    auto level = [&](double at) {
        if (at < attack) return at / attack;
        if (at < attack + decay) return 1 - (1 - sustain) * (at - attack) / decay;
        return sustain;
    };
    if (t < 0) return 0;
    if (t < held) return level(t);
    const double fall = (t - held) / release;
    // The release starts from the level actually reached: a 0.1 s hold with attack 0.02, decay
    // 0.12 and sustain 0.75 falls from about 0.83, not 0.75, so there is no step.
    return fall >= 1 ? 0 : level(held) * (1 - fall) * (1 - fall);
}

Mono struck(double hz, double seconds, const std::vector<Partial>& partials, double attack) {
    Mono out(framesOf(seconds));
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // A partial near half the sample rate is dropped, since above it the partial would fold
        // back as a false pitch.
        if (f >= kRate * 0.45) continue;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            out[i] += p.gain * attackDecay(t, attack, p.decayTau) * std::sin(2 * kPi * f * t);
        }
    }
    fadeEdges(out, 0, kDamp);
    return out;
}

Mono noise(double seconds, std::uint32_t seed) {
    Noise source(seed);
    Mono out(framesOf(seconds));
    for (double& s : out) s = source.next();
    return out;
}

void mixInto(Mono& into, const Mono& sound, std::size_t at, double gain) {
    // Grows but never shrinks, so voices may be added in any order.
    if (into.size() < at + sound.size()) into.resize(at + sound.size());
    for (std::size_t i = 0; i < sound.size(); ++i) into[at + i] += gain * sound[i];
}

void mixWrapped(Stereo& loop, const Mono& sound, std::size_t at, double gain, double pan) {
    const std::size_t n = loop.left.size();
    // Equal power: a centred voice is as loud as a hard-panned one.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
    const double gl = gain * std::cos(angle) * std::sqrt(2.0), gr = gain * std::sin(angle) * std::sqrt(2.0);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const std::size_t k = (at + i) % n;
        loop.left[k] += gl * sound[i];
        loop.right[k] += gr * sound[i];
    }
}

Mono filterLoop(const Mono& loop, Biquad filter) {
    // This pass only fills the filter's memory with the loop's end; its output is dropped.
    for (double s : loop) filter.process(s);
    Mono out(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) out[i] = filter.process(loop[i]);
    return out;
}

void fadeEdges(Mono& sound, double inSeconds, double outSeconds) {
    // Limiting the fade to the buffer's length keeps short sounds from being indexed out of range.
    const std::size_t in = std::min(framesOf(inSeconds), sound.size());
    const std::size_t out = std::min(framesOf(outSeconds), sound.size());
    for (std::size_t i = 0; i < in; ++i) sound[i] *= static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out; ++i) sound[sound.size() - 1 - i] *= static_cast<double>(i) / out;
}

double peak(const std::vector<double>& samples) {
    double p = 0;
    for (double s : samples) p = std::max(p, std::abs(s));
    return p;
}

double rms(const std::vector<double>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (double s : samples) sum += s * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

void normalise(std::vector<double>& samples, double peakDbfs) {
    const double p = peak(samples);
    // Silence has no peak to scale from and is left alone, which avoids dividing by zero.
    if (p <= 0) return;
    const double gain = std::pow(10.0, peakDbfs / 20) / p;
    for (double& s : samples) s *= gain;
}

void normalise(Stereo& sound, double peakDbfs) {
    // One gain taken from the louder channel keeps the stereo balance.
    const double p = std::max(peak(sound.left), peak(sound.right));
    if (p <= 0) return;
    const double gain = std::pow(10.0, peakDbfs / 20) / p;
    for (double& s : sound.left) s *= gain;
    for (double& s : sound.right) s *= gain;
}

} // namespace soundgen
