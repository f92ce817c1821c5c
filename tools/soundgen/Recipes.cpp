/*
 * Synthesises the game's sounds from oscillators, noise and filters. An effect builds a mono
 * buffer from small voices layered with mixInto, then effect or effectLoop sets its level and
 * wraps it as a one-channel Sound. The two music loops instead fill in a Song, which renderSong
 * turns into interleaved stereo. Noise seeds are fixed, so a recipe repeats the same samples on
 * each run. The table in recipes() ties names to functions, and nothing is rendered until a caller
 * invokes make.
 */
#include "Recipes.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "Synth.h"

namespace soundgen {
namespace {

// Effects peak 3 dB under the music, so none of them jumps out over it, and a
// long steady one (the lose phrase) is held to the music's average level too.
constexpr double kEffectPeakDb = -6;
// As plain factors, the peak target is 10^(-6/20), about 0.501 of full scale, and the average cap
// 10^(-17/20), about 0.141.
constexpr double kEffectRmsDb = -17;
constexpr double kMusicPeakDb = -3;

// Peak first, then average: the second step can only turn the sound down, so the peak never ends
// above its target. An average of 0.2 after the first step is over 0.141, so everything is scaled
// by about 0.71 and the peak drops to about 0.35. Silence has an average of 0 and passes
// unchanged.
void level(Mono& m) {
    normalise(m, kEffectPeakDb);
    const double cap = std::pow(10.0, kEffectRmsDb / 20), average = rms(m);
    if (average > cap)
        for (double& s : m) s *= cap / average;
}

// The fades come before the level, so the peak is measured on what will be heard. The other way
// round, a fade over the loudest sample would leave the effect below its target.
Sound effect(Mono m) {
    fadeEdges(m, 0.001, 0.004);
    level(m);
    return {1, std::move(m)};
}

// A loop is neither faded nor edge-ramped: its ends already meet.
Sound effectLoop(Mono m) {
    // A single gain for the whole buffer keeps the first and last samples in proportion, so the
    // seam stays closed.
    level(m);
    return {1, std::move(m)};
}

double secondsAt(std::size_t frame) { return static_cast<double>(frame) / kRate; }

// A tone whose pitch follows hzAt(t), shaped by envAt(t).
template <class Wave, class Pitch, class Env> Mono glide(double seconds, Wave wave, Pitch hzAt, Env envAt) {
    Mono out(framesOf(seconds));
    Phasor ph;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // The phasor adds up the pitch sample by sample, so a changing frequency bends the tone
        // without a jump in phase.
        const double p = ph.next(hzAt(t));
        out[i] = wave(p, ph.increment()) * envAt(t);
    }
    // The envelope may still be above zero at the last sample; this ramp keeps the cut from
    // clicking.
    fadeEdges(out, 0, kDamp);
    return out;
}

// Both take an increment they ignore, because glide passes one to whatever wave it is given.
auto sineWave = [](double p, double) { return sine(p); };
auto triangleWave = [](double p, double) { return triangle(p); };

// A noise burst through a band-pass whose centre follows hzAt(t).
template <class Pitch, class Env>
Mono filteredNoise(double seconds, std::uint32_t seed, double q, Pitch hzAt, Env envAt) {
    Mono out = noise(seconds, seed);
    Biquad f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // The coefficients change on each sample but the filter keeps its past samples, so the
        // centre sweeps without restarting the filter.
        f.bandpass(hzAt(t), q);
        out[i] = f.process(out[i]) * envAt(t);
    }
    fadeEdges(out, 0, kDamp);
    return out;
}

// A bright little bell: the coin and key family.
Mono bell(double hz, double seconds, double tau) {
    // Higher partials start quieter and die sooner, so the note opens bright and ends close to a
    // pure tone. With tau 0.08 the top partial decays with a time constant of 0.016 s.
    return struck(hz, seconds,
                  {{1, 1, tau}, {2, 0.35, tau * 0.5}, {3, 0.12, tau * 0.3}, {4.2, 0.05, tau * 0.2}});
}

// Glockenspiel-like, with the bar's inharmonic partials: sparkles.
Mono glock(double hz, double seconds) {
    // The decay times do not depend on the length asked for: a short length cuts the ring off, and
    // the end fade in struck smooths that cut.
    return struck(hz, seconds, {{1, 1, 0.45}, {2.76, 0.3, 0.18}, {5.4, 0.12, 0.07}}, 0.001);
}

// A short hollow wooden hit.
Mono woodKnock(double hz, double seconds, std::uint32_t seed) {
    Mono out = struck(hz, seconds, {{1, 1, 0.045}, {2.52, 0.55, 0.025}, {4.36, 0.25, 0.012}}, 0.0005);
    // The noise is centred on three times the pitch, so the strike moves with the knock: 520 Hz
    // puts it at 1560 Hz.
    Mono strike = filteredNoise(
        0.012, seed, 1.2, [&](double) { return hz * 3; },
        [](double t) { return attackDecay(t, 0.0005, 0.003); });
    mixInto(out, strike, 0, 0.6);
    return out;
}

// The pitch starts at 1.8 times hz and sinks towards hz with a 0.03 s time constant, so thud(70,
// ...) begins at 126 Hz. That drop is what makes it sound like an impact and not a hum.
Mono thud(double hz, double seconds, double tau) {
    return glide(
        seconds, sineWave, [&](double t) { return hz + hz * 0.8 * std::exp(-t / 0.03); },
        [&](double t) { return attackDecay(t, 0.002, tau); });
}

Sound uiClick() {
    Mono m = glide(
        0.08, sineWave, [](double) { return 1500.0; },
        [](double t) { return attackDecay(t, 0.0008, 0.012); });
    // The noise dies with a 2 ms time constant against the tone's 12 ms, so it only sharpens the
    // start.
    mixInto(m,
            filteredNoise(
                0.01, 11, 0.9, [](double) { return 4000.0; },
                [](double t) { return attackDecay(t, 0.0003, 0.002); }),
            0, 0.5);
    return effect(m);
}

// The pitch heads from 500 Hz to 1200 Hz with a 15 ms time constant, so most of the rise is over
// before the 22 ms decay has quietened it.
Sound uiClickWater() {
    // A bubble pop: a quick upward glide.
    Mono m = glide(
        0.09, sineWave, [](double t) { return 500 + 700 * (1 - std::exp(-t / 0.015)); },
        [](double t) { return attackDecay(t, 0.002, 0.022); });
    return effect(m);
}

Sound eatCoin() {
    // Two tones a fourth apart: the classic pickup "ding-ding".
    Mono m = bell(midiHz(83), 0.09, 0.08);                    // B5
    // This bell enters 20 ms before the first one ends, so no gap opens between them, and mixInto
    // lengthens the buffer to 0.52 s to hold it.
    mixInto(m, bell(midiHz(88), 0.45, 0.16), framesOf(0.07)); // E6
    return effect(m);
}

// The same rising fourth as eatCoin, four semitones lower, so the two read as one family.
Sound eatCoinWater() {
    Mono m = bell(midiHz(79), 0.09, 0.07);                     // G5
    mixInto(m, bell(midiHz(84), 0.42, 0.14), framesOf(0.075)); // C6
    // A soft bubble under the second tone keeps it watery.
    mixInto(m,
            glide(
                0.08, sineWave, [](double t) { return 700 + 900 * t / 0.08; },
                [](double t) { return attackDecay(t, 0.003, 0.02); }),
            framesOf(0.075), 0.35);
    return effect(m);
}

Sound eatKey() {
    Mono m;
    const std::array<int, 5> run{84, 88, 91, 96, 100}; // C major, upwards
    // Each note starts 0.05 s later and is 0.05 s shorter than the one before, so all five end
    // together at 0.95 s. The gain steps down from 1 to 0.6.
    for (std::size_t i = 0; i < run.size(); ++i)
        mixInto(m, glock(midiHz(run[i]), 0.95 - 0.05 * static_cast<double>(i)), framesOf(0.05 * i),
                1.0 - 0.1 * static_cast<double>(i));
    // With the seed fixed, the twinkles land in the same places on each run. Adding or removing a
    // draw in the loop shifts the ones after it.
    Noise rng(21);
    for (int i = 0; i < 14; ++i) {
        // Faint random twinkles above the run.
        const double at = rng.uniform(0.1, 0.8), note = rng.uniform(100, 108);
        // Rounding snaps the random pitch to a semitone from 100 to 108. A twinkle starting near
        // 0.8 s runs to 1.0 s, so it may lengthen the buffer a little past the run.
        mixInto(m, glock(midiHz(std::round(note)), 0.2), framesOf(at), 0.12);
    }
    return effect(m);
}

// The swell's 0.25 s hold and 0.1 s release fill its 0.35 s exactly. The bells enter at 0.18 s and
// 0.28 s, before it has died away, so they seem to grow out of it.
Sound spawnPoint() {
    Mono m = glide(
        0.35, triangleWave, [](double t) { return 300 + 500 * t / 0.35; },
        [](double t) { return adsr(t, 0.25, 0.12, 0.1, 0.7, 0.1) * 0.3; });
    mixInto(m, bell(midiHz(79), 0.6, 0.2), framesOf(0.18));        // G5
    mixInto(m, bell(midiHz(86), 0.55, 0.22), framesOf(0.28), 0.9); // D6
    return effect(m);
}

// The glide starts at 760 Hz and sinks towards 110 Hz, while the wobble moves it 4% either way 11
// times a second. Being a ratio, the wobble keeps the same musical width as the pitch falls.
Sound respawnBall() {
    // The ball is lost: a falling "bloop" with a wobble, and a soft puff.
    Mono m = glide(
        0.7, triangleWave,
        [](double t) { return (650 * std::exp(-t / 0.25) + 110) * (1 + 0.04 * std::sin(2 * kPi * 11 * t)); },
        [](double t) { return adsr(t, 0.5, 0.01, 0.1, 0.8, 0.2); });
    // The puff's centre falls in a straight line from 1800 Hz to 900 Hz over its 0.3 s. At this
    // slope a burst longer than 0.6 s would sweep past zero, where bandpass holds the centre at 10
    // Hz.
    mixInto(m,
            filteredNoise(
                0.3, 31, 0.8, [](double t) { return 1800 - 3000 * t; },
                [](double t) { return attackDecay(t, 0.005, 0.07); }),
            0, 0.5);
    return effect(m);
}

Sound ballCollision() {
    Mono m = thud(85, 0.3, 0.07);
    // The thud gives the weight; this burst, with its 8 ms decay, gives the moment of contact.
    mixInto(m,
            filteredNoise(
                0.05, 41, 0.7, [](double) { return 1500.0; },
                [](double t) { return attackDecay(t, 0.0005, 0.008); }),
            0, 0.6);
    return effect(m);
}

Sound ballCollisionWater() {
    Mono m = thud(95, 0.35, 0.06);
    // The splash starts 5 ms after the thud, so the hit is heard first, and its centre sinks from
    // 2200 Hz to 1000 Hz.
    mixInto(m,
            filteredNoise(
                0.3, 43, 1.5, [](double t) { return 2200 - 4000 * t; },
                [](double t) { return attackDecay(t, 0.004, 0.06); }),
            framesOf(0.005), 0.5);
    return effect(m);
}

Sound obstacle() { return effect(woodKnock(520, 0.25, 51)); }

Sound obstacleWater() {
    // When the drip enters at 0.12 s, the knock's slowest partial has decayed to about 7%, so the
    // two are heard as separate events. The drip rises from 600 Hz to 1440 Hz.
    Mono m = woodKnock(310, 0.3, 53);
    // A drip after the knock.
    mixInto(m,
            glide(
                0.06, sineWave, [](double t) { return 600 + 14000 * t; },
                [](double t) { return attackDecay(t, 0.002, 0.015); }),
            framesOf(0.12), 0.35);
    return effect(m);
}

// Rolling noise for the slide loops. Every modulation completes a whole number
// of cycles in the loop and the filters run circularly, so the end flows into
// the start.
Mono rollingBed(std::size_t frames, std::uint32_t seed, double rumbleHz, int wobbleCycles) {
    Noise rng(seed);
    Mono raw(frames);
    for (double& s : raw) s = rng.next();
    Biquad low;
    low.lowpass(rumbleHz, 0.8);
    // filterLoop takes the filter by value and primes it with one full pass over the noise, so its
    // output begins as if the loop had already been playing.
    Mono bed = filterLoop(raw, low);
    Biquad grit;
    grit.bandpass(1800, 0.9);
    Mono fine = filterLoop(raw, grit);
    const double n = static_cast<double>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / n;
        // Both sines must run whole cycles, or the gain would step at the seam; wobbleCycles is an
        // int for that reason. A count of 9 gives 9 slow and 28 fast cycles. The gain stays
        // between 0.65 and 1.35, so it never reaches silence.
        const double wobble = 1 + 0.25 * std::sin(2 * kPi * wobbleCycles * x) +
                              0.1 * std::sin(2 * kPi * (wobbleCycles * 3 + 1) * x);
        bed[i] = (bed[i] + 0.035 * fine[i]) * wobble;
    }
    return bed;
}

// Nine wobbles in 1.5 s make six a second. It goes through effectLoop because the edge fades in
// effect would leave a dip at each repeat.
Sound slidePath() { return effectLoop(rollingBed(framesOf(1.5), 61, 320, 9)); }

Sound slidePipe() {
    const std::size_t frames = framesOf(2.0);
    Mono bed = rollingBed(frames, 63, 260, 8);
    // The tube's hollow resonances ring on top of the rumble.
    Mono tube(frames);
    // Each resonance filters the finished bed, not fresh noise, so it swells with the same wobble.
    // The narrow band (q of 9) makes it ring at a pitch, and filterLoop keeps its ends joined.
    for (double hz : {380.0, 940.0, 1610.0}) {
        Biquad mode;
        mode.bandpass(hz, 9);
        Mono rung = filterLoop(bed, mode);
        for (std::size_t i = 0; i < frames; ++i) tube[i] += rung[i] * (hz < 500 ? 1.6 : 0.9);
    }
    // The bed is only read while the resonances are built and is overwritten here, once all three
    // are summed.
    for (std::size_t i = 0; i < frames; ++i) bed[i] = 0.7 * bed[i] + tube[i];
    return effectLoop(bed);
}

Sound getSmallAward() {
    Mono m;
    const std::array<int, 3> notes{88, 91, 96}; // E6 G6 C7
    // Each bell starts 0.08 s later and is 0.08 s shorter than the last, so all three stop
    // together at 0.6 s.
    for (std::size_t i = 0; i < notes.size(); ++i)
        mixInto(m, bell(midiHz(notes[i]), 0.6 - 0.08 * static_cast<double>(i), 0.14), framesOf(0.08 * i));
    return effect(m);
}

// With a 0.04 s time constant the main partial is down to about 5% by the end of the 0.12 s, so
// little is left for the end fade to cut.
Sound addCoin() {
    // Played once per flying coin, in quick succession: short and light.
    return effect(struck(midiHz(96), 0.12, {{1, 1, 0.04}, {1.5, 0.4, 0.03}, {2.7, 0.15, 0.015}}, 0.0008));
}

Sound trampoline() {
    // Boing: a quick rise, then the spring's wobble settling.
    Mono m = glide(
        0.6, sineWave,
        [](double t) {
            // The base pitch climbs from 150 Hz towards 340 Hz and is nearly there after 0.1 s.
            const double rise = 150 + 190 * (1 - std::exp(-t / 0.03));
            // The wobble keeps its rate of 13 a second while its depth shrinks from 22%, at about
            // the same pace as the volume, so the spring seems to come to rest.
            return rise * (1 + 0.22 * std::sin(2 * kPi * 13 * t) * std::exp(-t / 0.22));
        },
        [](double t) { return attackDecay(t, 0.004, 0.2); });
    mixInto(m,
            filteredNoise(
                0.25, 71, 1.3, [](double t) { return 600 + 5000 * t; },
                [](double t) { return adsr(t, 0.08, 0.03, 0.05, 0.6, 0.15) * 0.6; }),
            0, 0.4);
    return effect(m);
}

Sound turntable() {
    // A prize wheel's pawl: ticks that slow down as the wheel loses speed.
    Mono m(framesOf(2.8));
    // Each gap is 5.5% longer than the one before. That gives 27 ticks, with gaps growing from 45
    // ms to about 172 ms and the last tick near 2.47 s.
    double at = 0, gap = 0.045;
    int count = 0;
    // Stopping at 2.6 s lets a 50 ms tick finish well inside the 2.8 s buffer, with a short
    // silence after it.
    while (at < 2.6) {
        // Pitch and loudness alternate from tick to tick, and each tick has its own seed, so the
        // row does not sound like one sample repeated.
        Mono tick = woodKnock(count % 2 ? 1750 : 1900, 0.05, 80 + count);
        mixInto(m, tick, framesOf(at), 0.8 + 0.2 * (count % 2));
        at += gap;
        gap *= 1.055;
        ++count;
    }
    m.resize(framesOf(2.8));
    return effect(m);
}

Sound inWater() {
    // Impact, then a falling wash of spray, then bubbles rising.
    Mono m = filteredNoise(
        1.2, 91, 0.9, [](double t) { return 2600 * std::exp(-t / 0.3) + 500; },
        [](double t) { return attackDecay(t, 0.006, 0.22); });
    mixInto(m, thud(70, 0.4, 0.1), 0, 0.7);
    Noise rng(93);
    // Slots 90 ms apart with up to 40 ms of jitter keep the bubbles uneven but in order. The ninth
    // starts by 0.94 s and ends by 1.0 s, inside the 1.2 s wash.
    for (int i = 0; i < 9; ++i) {
        const double at = 0.18 + 0.09 * i + rng.uniform(0, 0.04);
        const double base = rng.uniform(380, 700), length = rng.uniform(0.03, 0.06);
        // A bubble climbs to 2.5 times its base pitch over its own length, so shorter ones rise
        // faster. The lambdas may hold base and length by reference because glide finishes before
        // the iteration ends.
        Mono bubble = glide(
            length, sineWave, [&](double t) { return base * (1 + 1.5 * t / length); },
            [&](double t) { return attackDecay(t, 0.002, length * 0.4); });
        mixInto(m, bubble, framesOf(at), 0.35 * (1 - 0.07 * i));
    }
    m.resize(framesOf(1.2));
    return effect(m);
}

Sound dieCollision() {
    Mono m = thud(70, 0.3, 0.08);
    mixInto(m,
            filteredNoise(
                0.15, 101, 0.6, [](double) { return 900.0; },
                [](double t) { return attackDecay(t, 0.001, 0.03); }),
            0, 0.8);
    // The falling tone enters 0.1 s after the hit and extends the buffer from 0.3 s to 0.65 s. Its
    // 0.35 s hold plus 0.2 s release equals its length, so the envelope closes by itself.
    mixInto(m,
            glide(
                0.55, triangleWave, [](double t) { return 500 * std::exp(-t / 0.35) + 120; },
                [](double t) { return adsr(t, 0.35, 0.02, 0.1, 0.7, 0.2) * 0.5; }),
            framesOf(0.1));
    return effect(m);
}

Sound updateBall() {
    // A magical "bloop" upwards, with a tremolo, over a rising hiss.
    Mono m = glide(
        0.5, sineWave, [](double t) { return 250 * std::pow(3.6, std::min(t / 0.35, 1.0)); },
        [](double t) {
            // The tremolo factor moves between 0.5 and 1, so the tone pulses without dropping out.
            return adsr(t, 0.35, 0.02, 0.1, 0.8, 0.15) * (0.75 + 0.25 * std::sin(2 * kPi * 18 * t));
        });
    mixInto(m,
            filteredNoise(
                0.45, 111, 2, [](double t) { return 800 + 6000 * t; },
                [](double t) { return adsr(t, 0.3, 0.1, 0.1, 0.7, 0.15); }),
            0, 0.25);
    return effect(m);
}

// A soft brass-like note: a saw whose filter opens with the attack.
Mono brass(double hz, double held, double release = 0.2) {
    // The buffer is exactly as long as the envelope, which reaches zero at its end, so no edge
    // fade is needed.
    const double seconds = held + release;
    Mono out(framesOf(seconds));
    Phasor a, b;
    Biquad f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double env = adsr(t, held, 0.02, 0.12, 0.75, release);
        // The cutoff follows the loudness: 1.5 times the pitch at silence, 5.5 times at the peak
        // of the attack and 4.5 times at the 0.75 sustain.
        f.lowpass(hz * (1.5 + 4 * env), 0.9);
        // Two saws 0.3% either side of the pitch drift in and out of phase and thicken the note;
        // at 523 Hz they beat about three times a second.
        const double pa = a.next(hz * 1.003), pb = b.next(hz * 0.997);
        out[i] = f.process(0.5 * (saw(pa, a.increment()) + saw(pb, b.increment()))) * env;
    }
    return out;
}

Sound gameWin() {
    Mono m;
    // C5 E5 G5, then the chord C5 E5 G5 C6 held.
    const std::array<int, 3> pickup{72, 76, 79};
    // The pickup notes are 0.12 s apart but last 0.3 s with their release, so they run together.
    // The chord enters at 0.36 s, the next step of the same rhythm.
    for (std::size_t i = 0; i < pickup.size(); ++i)
        mixInto(m, brass(midiHz(pickup[i]), 0.1), framesOf(0.12 * i));
    for (int note : {72, 76, 79, 84}) mixInto(m, brass(midiHz(note), 1.1, 0.5), framesOf(0.36), 0.6);
    for (int i = 0; i < 4; ++i)
        mixInto(m, glock(midiHz(96 + (i % 2) * 4), 0.5), framesOf(0.4 + 0.15 * i), 0.25);
    return effect(m);
}

// Steel drum: a bright, slightly bell-like tropical tone.
Mono steelPan(double hz, double seconds) {
    // The top partial sits at 4.07, not 4, so it stands slightly apart from the harmonics below
    // it.
    return struck(hz, seconds, {{1, 1, 0.5}, {2, 0.5, 0.35}, {3, 0.22, 0.2}, {4.07, 0.08, 0.1}}, 0.006);
}

Sound gameWinWater() {
    Mono m;
    const std::array<int, 4> run{74, 78, 81, 86}; // D major, upwards
    // The last of the run enters at 0.33 s and the roll begins at 0.46 s: 14 strokes, 85 ms apart.
    // Within a stroke a note is delayed 4 ms for each semitone above the lowest, so the top one
    // comes 48 ms late, like a strum. The gain falls from 0.35 to about 0.07.
    for (std::size_t i = 0; i < run.size(); ++i)
        mixInto(m, steelPan(midiHz(run[i]), 0.5), framesOf(0.11 * i));
    // A tremolo roll on the final chord, as a steel band ends a tune.
    for (int k = 0; k < 14; ++k)
        for (int note : {74, 78, 81, 86})
            mixInto(m, steelPan(midiHz(note), 0.6), framesOf(0.46 + 0.085 * k + 0.004 * (note - 74)),
                    0.35 * (1 - k / 16.0));
    return effect(m);
}

Sound gameLose() {
    // "Wah, wah, wah, wahhh": a falling chromatic line, the last note drooping.
    Mono m;
    const std::array<int, 3> steps{67, 66, 65}; // G4 F#4 F4
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double hz = midiHz(steps[i]);
        // Each note lasts 0.38 s but the next starts after 0.36 s, so they overlap slightly. The
        // sag of 3% a second lowers a note by about 1% by its end.
        Mono note = glide(
            0.38, triangleWave, [&](double t) { return hz * (1 - 0.03 * t); },
            [](double t) { return adsr(t, 0.26, 0.03, 0.1, 0.8, 0.12); });
        mixInto(m, note, framesOf(0.36 * i));
    }
    // The last note sags twice as fast, dropping nearly a semitone over its 0.85 s, with a slow
    // vibrato on top. It starts at 1.08 s, the next 0.36 s step.
    const double last = midiHz(64); // E4
    Mono fall = glide(
        0.85, triangleWave,
        [&](double t) { return last * (1 - 0.06 * t) * (1 + 0.012 * std::sin(2 * kPi * 5.5 * t)); },
        [](double t) { return adsr(t, 0.6, 0.03, 0.15, 0.8, 0.25); });
    mixInto(m, fall, framesOf(1.08));
    // One filter runs over the finished phrase in order, so its state carries across the notes. It
    // comes before effect, so the level is set on the softened sound.
    Biquad soften;
    soften.lowpass(1800, 0.7);
    for (double& s : m) s = soften.process(s);
    return effect(m);
}

// --- music -------------------------------------------------------------------

struct Chord {
    // A MIDI note, as in pad. renderSong takes the fifth as bass + 7, which suits only chords with
    // a perfect fifth.
    int bass;
    std::array<int, 4> pad;
};

struct Note {
    double beat; // from the start of the loop
    int midi;
    // How long the note is held; leadNote adds the ring after it, so neighbouring notes overlap.
    double beats;
};

// Chooses the voices, filter settings, bass pattern and percussion; the harmony and the tune come
// from Song.
enum class Flavour { Sky, Water };

struct Song {
    // Must divide 60 * kRate without remainder, or renderSong throws.
    int bpm;
    Flavour flavour;
    // These alone set the loop's length, four beats for each chord. A melody note that rings past
    // the end wraps round to the start.
    std::vector<Chord> bars; // one chord per 4/4 bar
    std::vector<Note> melody;
};

// Bass and pad are shared; the lead, arpeggio and percussion give each loop its colour.
Mono padVoice(double hz, double held, double detune, Flavour flavour) {
    // The 0.9 s release runs on under the next bar while that bar's pad takes 0.35 s to rise, so
    // the chords melt into each other.
    const double release = 0.9, seconds = held + release;
    Mono out(framesOf(seconds));
    Phasor ph;
    Biquad f;
    f.lowpass(flavour == Flavour::Sky ? 1300 : 950, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double p = ph.next(hz * detune);
        const double wave =
            flavour == Flavour::Sky ? saw(p, ph.increment()) : 0.6 * triangle(p) + 0.4 * sine(p);
        out[i] = f.process(wave) * adsr(t, held, 0.35, 0.5, 0.75, release);
    }
    return out;
}

Mono bassNote(double hz, double held) {
    Mono out(framesOf(held + 0.08));
    Phasor ph;
    Biquad f;
    f.lowpass(700, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double p = ph.next(hz);
        out[i] = f.process(sine(p) + 0.3 * triangle(p)) * adsr(t, held, 0.008, 0.2, 0.7, 0.08);
    }
    return out;
}

Mono leadNote(double hz, double held, Flavour flavour) {
    if (flavour == Flavour::Water) // marimba: the bar's fourth partial gives the wooden ring
        return struck(hz, held + 0.6, {{1, 1, 0.42}, {3.93, 0.3, 0.07}, {9.2, 0.06, 0.02}}, 0.002);
    // The loop below moves the loudness, not the pitch: up to 5% either way, five times a second.
    // It grows in over the first 0.3 s, so short notes stay almost plain.
    Mono out = struck(hz, held + 0.7, {{1, 1, 0.55}, {2, 0.28, 0.3}, {3, 0.1, 0.15}}, 0.004);
    // A breath of vibrato keeps long notes alive.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= 1 + 0.05 * std::sin(2 * kPi * 5 * secondsAt(i)) * std::min(secondsAt(i) / 0.3, 1.0);
    return out;
}

// There is no length to pass in: both voices decay by themselves and may ring over the next step.
Mono arpNote(double hz, Flavour flavour) {
    if (flavour == Flavour::Water) return steelPan(hz, 0.45);
    return glide(
        0.3, triangleWave, [&](double) { return hz; }, [](double t) { return attackDecay(t, 0.003, 0.12); });
}

// The pitch drops from 128 Hz towards 48 Hz; the fast fall gives the beat its knock.
Mono kick() {
    return glide(
        0.35, sineWave, [](double t) { return 48 + 80 * std::exp(-t / 0.035); },
        [](double t) { return attackDecay(t, 0.002, 0.13); });
}

Mono shaker(std::uint32_t seed) {
    Mono out = noise(0.1, seed);
    Biquad hp;
    hp.highpass(6500, 0.7);
    Biquad lp;
    lp.lowpass(11000, 0.7);
    // The high-pass feeds the low-pass, which leaves a band of hiss between them, and the envelope
    // comes last so that it also shapes the filters' ringing.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = lp.process(hp.process(out[i])) * attackDecay(secondsAt(i), 0.004, 0.025);
    fadeEdges(out, 0, kDamp);
    return out;
}

Mono bongo(double hz) {
    return glide(
        0.25, sineWave, [&](double t) { return hz * (1 + 0.25 * std::exp(-t / 0.015)); },
        [](double t) { return attackDecay(t, 0.001, 0.07); });
}

// Feedback ping-pong echo on a loop. Solved by repeated passes over the
// circular buffer, so the echoes of the last bar fall into the first.
Stereo loopEcho(const Stereo& dry, std::size_t delay, double feedback) {
    // Each pass rebuilds the result as the dry signal plus the previous result, delayed, swapped
    // and scaled, so each adds one more generation of echoes. After ten passes at a feedback of
    // 0.3 the first echo left out is the eleventh, under two millionths of the original. The
    // feedback must stay below 1 for this to settle.
    const std::size_t n = dry.left.size();
    Stereo wet = dry;
    for (int pass = 0; pass < 10; ++pass) {
        // Starts from the dry signal, not from wet, or the dry part would be added again on each
        // pass.
        Stereo next = dry;
        for (std::size_t i = 0; i < n; ++i) {
            // Adding n first keeps the unsigned subtraction from wrapping, provided delay is at
            // most n. With n = 10, delay = 3 and i = 1, j is 8 and its neighbours are 7 and 9.
            const std::size_t j = (i + n - delay) % n, k = (j + n - 1) % n, l = (j + 1) % n;
            // The echo dulls a little each time round: a three-tap low-pass.
            next.left[i] += feedback * (0.25 * wet.right[k] + 0.5 * wet.right[j] + 0.25 * wet.right[l]);
            // Left feeds right and right feeds left, which makes the echo bounce. The three
            // weights add up to 1, so feedback alone sets how fast it fades.
            next.right[i] += feedback * (0.25 * wet.left[k] + 0.5 * wet.left[j] + 0.25 * wet.left[l]);
        }
        wet = std::move(next);
    }
    return wet;
}

Sound renderSong(const Song& song) {
    // A fractional beat would have to be rounded, and the loop's length would drift from its
    // tempo.
    if ((60 * kRate) % song.bpm != 0) throw std::logic_error("a beat must be a whole number of samples");
    const std::size_t beatFrames = static_cast<std::size_t>(60 * kRate / song.bpm);
    const double beatSeconds = static_cast<double>(beatFrames) / kRate;
    const std::size_t loopFrames = beatFrames * 4 * song.bars.size();
    auto at = [&](double beat) { return static_cast<std::size_t>(std::lround(beat * beatFrames)); };
    const bool sky = song.flavour == Flavour::Sky;

    // The lead has its own buffer because it alone goes through the echo. Both are exactly one
    // loop long, and mixWrapped carries tails past the end back to the start.
    Stereo mix(loopFrames);
    Stereo lead(loopFrames);
    for (std::size_t bar = 0; bar < song.bars.size(); ++bar) {
        const Chord& chord = song.bars[bar];
        const double b0 = 4.0 * static_cast<double>(bar);
        // The first four bars are sparse; the arpeggio and shaker come in after.
        const bool full = bar >= 4;

        for (int note : chord.pad) {
            // The two copies are tuned 0.4% up and down and set on opposite sides, which gives the
            // pad its width.
            mixWrapped(mix, padVoice(midiHz(note), 4 * beatSeconds, 1.004, song.flavour), at(b0), 0.07, -0.6);
            mixWrapped(mix, padVoice(midiHz(note), 4 * beatSeconds, 0.996, song.flavour), at(b0), 0.07, 0.6);
        }

        const double root = midiHz(chord.bass), fifth = midiHz(chord.bass + 7);
        struct Hit {
            double beat, hz, beats;
        };
        // Start beat, pitch and length in beats; root * 2 is the octave above. Sky has the busier
        // line, while Water leaves space after its long first note.
        const std::vector<Hit> bassLine =
            sky ? std::vector<Hit>{{0, root, 1.4},
                                   {1.5, fifth, 0.4},
                                   {2, root, 0.9},
                                   {3, root * 2, 0.4},
                                   {3.5, fifth, 0.4}}
                : std::vector<Hit>{{0, root, 1.8}, {2.5, root, 0.4}, {3, fifth, 0.9}};
        for (const Hit& h : bassLine)
            mixWrapped(mix, bassNote(h.hz, h.beats * beatSeconds), at(b0 + h.beat), 0.3, 0);

        for (double beat : {0.0, 2.0}) mixWrapped(mix, kick(), at(b0 + beat), sky ? 0.32 : 0.22, 0);
        if (!sky)
            for (double beat : {1.0, 3.0, 3.5})
                mixWrapped(mix, bongo(beat == 3.5 ? 260 : 200), at(b0 + beat), 0.07, 0.35);

        if (full) {
            // Indices into the chord's four pad notes, played as eighths an octave higher. For C
            // that is 72 76 79 83, then 76 79 83 79. Each index must stay below the size of pad.
            static constexpr std::array<int, 8> order{0, 1, 2, 3, 1, 2, 3, 2};
            for (int step = 0; step < 8; ++step) {
                const double hz = midiHz(chord.pad[static_cast<std::size_t>(order[step])] + 12);
                mixWrapped(mix, arpNote(hz, song.flavour), at(b0 + 0.5 * step), sky ? 0.05 : 0.045,
                           step % 2 ? 0.4 : -0.4);
                // Water plays its off-beat shakes 0.06 of a beat late, about 43 ms at 84 beats a
                // minute, for a relaxed feel. The arpeggio stays on the grid.
                const double swing = sky ? 0 : 0.06 * (step % 2);
                // The seed differs for each step, so no two shakes in a song use the same noise.
                // At 16 bars the steps number below 128, so the offsets 7 and 509 also keep the
                // two songs' seeds apart.
                mixWrapped(mix, shaker(static_cast<std::uint32_t>(bar * 8 + step) + (sky ? 7u : 509u)),
                           at(b0 + 0.5 * step + swing), step % 2 ? 0.05 : 0.03, 0.2);
            }
        }
    }
    for (const Note& n : song.melody)
        mixWrapped(lead, leadNote(midiHz(n.midi), n.beats * beatSeconds, song.flavour), at(n.beat), 0.25, 0);

    // Three quarters of a beat, 0.45 s in Sky, puts the first echo of an on-beat note between
    // beats. The result already contains the dry lead, so the lead is not added again below.
    const Stereo echoed = loopEcho(lead, at(0.75), 0.3);
    for (std::size_t i = 0; i < loopFrames; ++i) {
        mix.left[i] += echoed.left[i];
        mix.right[i] += echoed.right[i];
    }
    // Level only, with no edge fades, because the wrapped mix already runs from its end into its
    // start.
    normalise(mix, kMusicPeakDb);

    Sound out{2, {}};
    out.interleaved.reserve(loopFrames * 2);
    for (std::size_t i = 0; i < loopFrames; ++i) {
        out.interleaved.push_back(mix.left[i]);
        out.interleaved.push_back(mix.right[i]);
    }
    return out;
}

// Sky and Pixel: C major at 100 beats a minute, 16 bars (38.4 s).
Sound bgMusic() {
    const Chord C{36, {60, 64, 67, 71}}, Am{45, {57, 60, 64, 67}}, F{41, {53, 57, 60, 64}},
        G{43, {55, 59, 62, 65}}, Em{40, {52, 55, 59, 62}}, Dm{38, {50, 53, 57, 60}};
    // The closing G leads back to the opening C, so the harmony turns round at the seam.
    Song song{100, Flavour::Sky, {C, Am, F, G, C, Em, F, G, Am, F, C, G, F, C, Dm, G}, {}};
    // Start beat, MIDI note and length in beats, with one row per bar, so a row's beats must stay
    // in step with its chord above. The last note ends at beat 63 of 64, leaving a beat's rest
    // before the repeat.
    song.melody = {
        {0, 76, 1},    {1, 79, 0.5},    {1.5, 81, 0.5},  {2, 79, 1},  {3, 76, 1},  // C
        {4, 72, 1.5},  {5.5, 74, 0.5},  {6, 76, 2},                                // Am
        {8, 77, 1},    {9, 81, 1},      {10, 84, 1},     {11, 81, 1},              // F
        {12, 79, 2},   {14, 77, 0.5},   {14.5, 76, 0.5}, {15, 74, 1},              // G
        {16, 76, 1},   {17, 79, 0.5},   {17.5, 84, 0.5}, {18, 83, 1}, {19, 79, 1}, // C
        {20, 76, 1.5}, {21.5, 74, 0.5}, {22, 76, 1},     {23, 71, 1},              // Em
        {24, 69, 1},   {25, 72, 1},     {26, 77, 1},     {27, 76, 1},              // F
        {28, 74, 3},                                                               // G
        {32, 84, 1},   {33, 83, 0.5},   {33.5, 81, 0.5}, {34, 76, 2},              // Am
        {36, 77, 1},   {37, 81, 1},     {38, 84, 2},                               // F
        {40, 79, 1},   {41, 76, 1},     {42, 72, 1},     {43, 76, 1},              // C
        {44, 74, 2},   {46, 71, 1},     {47, 74, 1},                               // G
        {48, 81, 1.5}, {49.5, 79, 0.5}, {50, 77, 1},     {51, 81, 1},              // F
        {52, 79, 2},   {54, 76, 2},                                                // C
        {56, 77, 1},   {57, 76, 1},     {58, 74, 1},     {59, 69, 1},              // Dm
        {60, 71, 2},   {62, 74, 1},                                                // G
    };
    return renderSong(song);
}

// Water: D major at 84 beats a minute, 16 bars (about 45.7 s), marimba and steel drum.
Sound bgMusicWater() {
    // The G here has 66 on top where the Sky loop's has 65, to suit D major, so the two chord sets
    // are not interchangeable.
    const Chord D{38, {62, 66, 69, 73}}, Bm{35, {59, 62, 66, 69}}, G{43, {55, 59, 62, 66}},
        A{45, {57, 61, 64, 67}}, Fsm{42, {54, 57, 61, 64}};
    Song song{84, Flavour::Water, {D, Bm, G, A, D, Fsm, G, A, Bm, G, D, A, G, A, Fsm, A}, {}};
    // Laid out as in bgMusic. The last note is held until beat 63.5, and its ring wraps into the
    // first bar.
    song.melody = {
        {0, 81, 1.5},  {1.5, 78, 0.5},  {2, 76, 0.5},    {2.5, 74, 1.5},               // D
        {4, 78, 1},    {5, 83, 1},      {6, 81, 1.5},    {7.5, 78, 0.5},               // Bm
        {8, 79, 1.5},  {9.5, 83, 0.5},  {10, 81, 1},     {11, 79, 1},                  // G
        {12, 76, 2},   {14, 73, 1},     {15, 76, 1},                                   // A
        {16, 78, 1},   {17, 81, 1},     {18, 86, 1.5},   {19.5, 85, 0.5},              // D
        {20, 81, 2},   {22, 78, 1},     {23, 73, 1},                                   // F#m
        {24, 74, 1},   {25, 76, 0.5},   {25.5, 78, 0.5}, {26, 79, 1},     {27, 83, 1}, // G
        {28, 81, 3},                                                                   // A
        {32, 83, 1.5}, {33.5, 81, 0.5}, {34, 78, 1},     {35, 74, 1},                  // Bm
        {36, 79, 1},   {37, 83, 1},     {38, 86, 2},                                   // G
        {40, 81, 1},   {41, 78, 1},     {42, 74, 2},                                   // D
        {44, 76, 1},   {45, 73, 1},     {46, 69, 2},                                   // A
        {48, 71, 1},   {49, 74, 1},     {50, 79, 1.5},   {51.5, 78, 0.5},              // G
        {52, 76, 2},   {54, 81, 2},                                                    // A
        {56, 78, 1.5}, {57.5, 76, 0.5}, {58, 73, 2},                                   // F#m
        {60, 76, 1},   {61, 74, 1},     {62, 73, 1.5},                                 // A
    };
    return renderSong(song);
}

} // namespace

const std::vector<Recipe>& recipes() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The names also serve as file names, so their uneven capitals and suffixes must
    // be kept exactly.
    static const std::vector<Recipe> all{
        {"BgMusic", bgMusic},
        {"uiClick", uiClick},
        {"gameWin", gameWin},
        {"respawnBall", respawnBall},
        {"eatCoin", eatCoin},
        {"eatKey", eatKey},
        {"spawnPoint", spawnPoint},
        {"ballcollision", ballCollision},
        {"obstacle", obstacle},
        {"slidePath", slidePath},
        {"slidePipe", slidePipe},
        {"getSmallAward", getSmallAward},
        {"addCoin", addCoin},
        {"trampoline", trampoline},
        {"turntable", turntable},
        {"BgMusic_Water", bgMusicWater},
        {"uiClick_Water", uiClickWater},
        {"gameLose", gameLose},
        {"gameWin_Water", gameWinWater},
        {"inwater", inWater},
        {"dieCollision", dieCollision},
        {"eatCoin_water", eatCoinWater},
        {"updateBall", updateBall},
        {"ballcollision_water", ballCollisionWater},
        {"obstacle_water", obstacleWater},
    };
    return all;
}

} // namespace soundgen
