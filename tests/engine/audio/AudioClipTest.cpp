/*
 * Checks that AudioClip::loadFile learns format and length up front, that samples are decoded only
 * when first asked for, and that bad input gives null or silence together with a warning. The
 * sounds are fixtures, generated clips, or files written to the temporary folder, some of them
 * altered copies. LogCapture takes over the log sink for as long as it lives, so a test creates it
 * just before the calls whose warnings it counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Collects warnings for the length of a test.
class LogCapture {
public:
    // setSink hands back the sink it replaces, which is kept for the destructor. The lambda holds
    // this, so the object must stay where it was built while it is installed. Lines are copied
    // into strings, as a string_view does not own its text.
    LogCapture() {
        previous_ = Log::setSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines.emplace_back(line);
        });
    }
    // The body runs before the members are destroyed, so the log has stopped writing to lines by
    // the time lines goes away. Nested captures must end in reverse order, or an outdated sink is
    // put back.
    ~LogCapture() { Log::setSink(previous_); }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

std::string writeTempFile(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("rollway-audio-" + name);
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned. Writing the same name again replaces the old content.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(AudioClip, DecodesOggVorbis) {
    // Half a second of a 440 Hz sine at half scale, 22.05 kHz mono.
    auto clip = AudioClip::loadFile(audioFixturePath("tone.ogg"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    // Half a second at 22050 frames a second.
    EXPECT_EQ(clip->frames(), 11025);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
    int peak = 0;
    // Worked out in int, where the lowest sample, -32768, has a positive counterpart; 16 bits
    // could not hold 32768.
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Half scale is a peak near 16384, and 16384 / 32768 is 0.5. Vorbis is lossy, so the peak is
    // only close to that.
    EXPECT_NEAR(peak / 32768.0, 0.5, 0.05);
}

TEST(AudioClip, ReadsWavFormatAndLength) {
    auto mono = AudioClip::loadFile(generatedClipPath("eatCoin"));
    auto stereo = AudioClip::loadFile(generatedClipPath("BgMusic"));
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(stereo->channels(), 2);
    // samples() counts single values, not frames: one stereo frame adds two.
    EXPECT_EQ(static_cast<std::int64_t>(stereo->samples().size()), stereo->frames() * 2);
    const auto bytes = std::filesystem::file_size(generatedClipPath("BgMusic"));
    EXPECT_EQ(stereo->frames(),
              static_cast<std::int64_t>((bytes - 44) / 4)); // 44-byte header, 4 bytes a frame
    EXPECT_NEAR(stereo->length(), static_cast<float>(stereo->frames()) / 44100.0f, 1e-4f);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SoundFile {
    const char* name;
    // Made when the test runs, inside the run's own temporary folder (the
    // cases are built before the test program sets that folder up).
    std::function<std::string()> path;
};

void PrintTo(const SoundFile& c, std::ostream* os) { *os << c.name; }

class ClipFromFile : public testing::TestWithParam<SoundFile> {};

// The length comes from the header; the decoder, when first asked for the
// samples, finds exactly that many frames (or it would log the difference).
TEST_P(ClipFromFile, KnowsItsLengthFromTheHeaderAndDecodesOnFirstUse) {
    LogCapture log;
    auto clip = AudioClip::loadFile(GetParam().path());
    ASSERT_NE(clip, nullptr);
    // Must come before the first call of samples(), which is what triggers the decoding. frames is
    // read before it too, so it is the length known without decoding.
    EXPECT_FALSE(clip->samplesDecoded());
    const std::int64_t frames = clip->frames();
    EXPECT_GT(frames, 0);
    EXPECT_EQ(static_cast<std::int64_t>(clip->samples().size()), frames * clip->channels());
    EXPECT_TRUE(clip->samplesDecoded());
    EXPECT_TRUE(std::any_of(clip->samples().begin(), clip->samples().end(), [](std::int16_t s) { return s != 0; }));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// The cut file keeps the header bytes of the whole one, so the sizes written there are larger than
// what follows. It must still load without a warning and give as many samples as its own frame
// count promises.
INSTANTIATE_TEST_SUITE_P(
    Files, ClipFromFile,
    testing::Values(SoundFile{"wav", [] { return generatedClipPath("eatCoin"); }},
                    SoundFile{"ogg", [] { return audioFixturePath("tone.ogg"); }},
                    // 1001 bytes short: the last frame is half there.
                    SoundFile{"wavCutShort", [] {
                                  const std::string whole = fileBytes(generatedClipPath("eatCoin"));
                                  return writeTempFile("cut.wav", whole.substr(0, whole.size() - 1001));
                              }}),
    [](const testing::TestParamInfo<SoundFile>& info) { return std::string(info.param.name); });

TEST(AudioClip, AClipWhoseFileBreaksBeforeItsFirstUseIsSilenceOfItsLength) {
    const std::string path = writeTempFile("breaks.wav", fileBytes(generatedClipPath("eatCoin")));
    auto clip = AudioClip::loadFile(path);
    ASSERT_NE(clip, nullptr);
    const std::int64_t frames = clip->frames();
    // The clip is already loaded but its samples are not decoded, so the first call of samples()
    // below meets the ruined file. The length was taken before this and has to survive it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "no longer a sound";
    LogCapture log;
    EXPECT_EQ(static_cast<std::int64_t>(clip->samples().size()), frames * clip->channels());
    EXPECT_TRUE(std::all_of(clip->samples().begin(), clip->samples().end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_EQ(clip->frames(), frames);
    // samples() has been called three times by now, so a single line means the failed decoding is
    // reported once and the silence is kept for later calls.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    std::filesystem::remove(path);
}

struct BadFile {
    const char* name;
    // A std::string rather than a C string, as the content may hold zero bytes.
    std::string bytes;
    const char* reason; // a word the warning must contain
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class UnreadableClip : public testing::TestWithParam<BadFile> {};

TEST_P(UnreadableClip, IsNullAndTheWarningNamesTheFile) {
    const BadFile& bad = GetParam();
    // The case name is also the file name, so its extension takes part in the test: song.mp3 is
    // refused with a message about the expected extensions.
    const std::string path = writeTempFile(bad.name, bad.bytes);
    LogCapture log;
    EXPECT_EQ(AudioClip::loadFile(path), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(bad.reason), std::string::npos) << log.lines[0];
    std::filesystem::remove(path);
}

// The truncated case gives its length because the literal contains zero bytes, where a plain C
// string would end. The 16 bytes are 4 for RIFF, 4 for the size and 8 for "WAVEfmt ", so the file
// stops right after the name of the format chunk.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableClip,
                         testing::Values(BadFile{"text.wav", "this is not a sound", "RIFF"},
                                         BadFile{"truncated.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16),
                                                 "fmt"},
                                         BadFile{"text.ogg", "OggS but nothing after", "Ogg Vorbis"},
                                         BadFile{"song.mp3", "ID3", "expected a .wav or .ogg file"}),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             std::string n = info.param.name;
                             // A dot is not allowed in a GoogleTest name, so text.wav becomes
                             // text_wav.
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

TEST(AudioClip, MissingFileIsNull) {
    LogCapture log;
    EXPECT_EQ(AudioClip::loadFile("/nonexistent/rollway/none.wav"), nullptr);
    EXPECT_EQ(AudioClip::loadFile("/nonexistent/rollway/none.ogg"), nullptr);
    // One warning for each call, so a missing file is reported for both extensions.
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
