/*
 * Checks the generated WAV files themselves, with no engine or device: length, loudness, silent
 * ends and loop seams. The name lists feed parameterized tests, so each clip becomes a case of its
 * own, and small measuring functions work on the decoded samples. Peaks are fractions of 16-bit
 * full scale and are compared with limits given in decibels. A last test cuts music at wrong
 * places to show that the seam measure can fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {

// Every clip of the game's sound catalog, by how it is played.
const char* const kEffects[] = {
    "uiClick",        "gameWin",       "respawnBall",   "eatCoin",       "eatKey",
    "spawnPoint",     "ballcollision", "obstacle",      "getSmallAward", "addCoin",
    "trampoline",     "turntable",     "uiClick_Water", "gameLose",      "gameWin_Water",
    "inwater",        "dieCollision",  "eatCoin_water", "updateBall",    "ballcollision_water",
    "obstacle_water",
};
const char* const kSlideLoops[] = {"slidePath", "slidePipe"};
const char* const kMusic[] = {"BgMusic", "BgMusic_Water"};

// Turns decibels below full scale into a linear peak: -20 gives 0.1, -6 about 0.501 and -3 about
// 0.708.
double dbfs(double db) { return std::pow(10.0, db / 20); }

// Works in int because -32768 has no positive 16-bit counterpart; such a sample gives a peak just
// above 1.
double peakOf(const AudioClip& clip) {
    int p = 0;
    for (std::int16_t s : clip.samples()) p = std::max(p, std::abs(static_cast<int>(s)));
    return p / 32767.0;
}

// Samples are interleaved, so in a stereo clip channel 1 is at indices 1, 3, 5 and so on. Mixing
// the channels up would make the differences between neighbours meaningless.
std::vector<int> channelOf(const AudioClip& clip, int channel) {
    std::vector<int> out;
    for (size_t i = static_cast<size_t>(channel); i < clip.samples().size(); i += clip.channels())
        out.push_back(clip.samples()[i]);
    return out;
}

// A click is a jump in the waveform or in its slope. Read as a circle, a
// loop's first and second differences across its seam must look like the
// ones everywhere else in it: no larger than their 99th percentile.
struct Seam {
    int step, usualStep; // first difference
    int bend, usualBend; // second difference
    bool clean() const { return step <= usualStep && bend <= usualBend; }
};

// Takes a copy because nth_element reorders it. With 200 values the index is 198, so only one can
// rank above the result. The list must not be empty.
int percentile99(std::vector<int> v) {
    auto at = v.begin() + static_cast<long>(v.size() * 99 / 100);
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// The inner loop skips the seam, which is measured apart. Two bends touch it, one centred on the
// last sample and one on the first, and the larger counts. For 0, 1, 2, 3 the usual step is 1 and
// the usual bend 0, but the seam has step 3 and bend 4, so it is not clean. At least three samples
// are needed.
Seam seamOf(const std::vector<int>& x) {
    const size_t n = x.size();
    auto sample = [&](size_t i) { return x[i % n]; };
    std::vector<int> steps, bends;
    for (size_t i = 1; i + 1 < n; ++i) {
        steps.push_back(std::abs(x[i] - x[i - 1]));
        bends.push_back(std::abs(x[i + 1] - 2 * x[i] + x[i - 1]));
    }
    const int step = std::abs(x[0] - x[n - 1]);
    const int bend =
        std::max(std::abs(sample(n) - 2 * x[n - 1] + x[n - 2]), std::abs(x[1] - 2 * x[0] + x[n - 1]));
    return {step, percentile99(steps), bend, percentile99(bends)};
}

// Music that fails to load is skipped; if none loads the result is 0, and the effects' comparison
// then fails.
double loudestMusicPeak() {
    double p = 0;
    for (const char* name : kMusic)
        if (auto clip = AudioClip::loadFile(generatedClipPath(name))) p = std::max(p, peakOf(*clip));
    return p;
}

// Returns null on a failed load and leaves the fatal assertion to the caller, since ASSERT macros
// work only in functions returning void.
std::shared_ptr<AudioClip> loadGenerated(const std::string& name) {
    auto clip = AudioClip::loadFile(generatedClipPath(name));
    if (clip) {
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_GT(peakOf(*clip), dbfs(-20)) << name << " is all but silent";
    }
    return clip;
}

// Test names may hold only letters, digits and underscores, which new clip names must respect.
std::string caseName(const testing::TestParamInfo<const char*>& info) { return info.param; }

class GeneratedEffect : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedEffect, IsShortAndQuieterThanTheMusic) {
    auto clip = loadGenerated(GetParam());
    ASSERT_NE(clip, nullptr) << generatedClipPath(GetParam());
    EXPECT_GE(clip->length(), 0.05f);
    EXPECT_LE(clip->length(), 3.0f);
    const double peak = peakOf(*clip);
    // The margin of 0.001 absorbs rounding to 16-bit samples.
    EXPECT_LE(peak, dbfs(-6) + 1e-3);
    EXPECT_LT(peak, loudestMusicPeak());
}

INSTANTIATE_TEST_SUITE_P(OneShots, GeneratedEffect, testing::ValuesIn(kEffects), caseName);
INSTANTIATE_TEST_SUITE_P(Slides, GeneratedEffect, testing::ValuesIn(kSlideLoops), caseName);

// A separate empty fixture gives this test its own list: slides are left out because a loop need
// not begin or end in silence.
class GeneratedOneShot : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedOneShot, StartsAndEndsInSilence) {
    auto clip = loadGenerated(GetParam());
    ASSERT_NE(clip, nullptr) << generatedClipPath(GetParam());
    // 16 of 32767 is about -66 dB, low enough for the jump from silence to go unheard.
    EXPECT_LE(std::abs(clip->samples().front()), 16);
    EXPECT_LE(std::abs(clip->samples().back()), 16);
}

INSTANTIATE_TEST_SUITE_P(OneShots, GeneratedOneShot, testing::ValuesIn(kEffects), caseName);

class GeneratedMusic : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedMusic, IsLongStereoAndPeaksAtMinus3Dbfs) {
    auto clip = loadGenerated(GetParam());
    ASSERT_NE(clip, nullptr) << generatedClipPath(GetParam());
    EXPECT_GE(clip->length(), 30.0f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(peakOf(*clip), dbfs(-3), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Catalog, GeneratedMusic, testing::ValuesIn(kMusic), caseName);

class GeneratedLoop : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedLoop, JoinsWithoutAClick) {
    auto clip = loadGenerated(GetParam());
    ASSERT_NE(clip, nullptr) << generatedClipPath(GetParam());
    for (int ch = 0; ch < clip->channels(); ++ch) {
        const Seam seam = seamOf(channelOf(*clip, ch));
        EXPECT_TRUE(seam.clean()) << "channel " << ch << ": step " << seam.step << " (usually up to "
                                  << seam.usualStep << "), bend " << seam.bend << " (usually up to "
                                  << seam.usualBend << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Slides, GeneratedLoop, testing::ValuesIn(kSlideLoops), caseName);
INSTANTIATE_TEST_SUITE_P(Music, GeneratedLoop, testing::ValuesIn(kMusic), caseName);

// The seam check is only worth something if a loop cut at a point that is
// not its loop point fails it.
TEST(GeneratedLoopSeam, FlagsMusicCutAtArbitraryPoints) {
    auto clip = AudioClip::loadFile(generatedClipPath("BgMusic"));
    ASSERT_NE(clip, nullptr);
    const std::vector<int> left = channelOf(*clip, 0);
    int flagged = 0;
    for (int seconds : {5, 10, 15, 20, 25}) {
        // The odd 1234 samples keep the cut off whole seconds. The longest cut needs 25 * 44100 +
        // 1234 = 1103734 samples, which music of at least 30 s provides.
        const std::vector<int> cut(left.begin(), left.begin() + seconds * 44100 + 1234);
        if (!seamOf(cut).clean()) ++flagged;
    }
    // One of the five cuts may happen to land where the waveform joins smoothly.
    EXPECT_GE(flagged, 4);
}

} // namespace
