/*
 * Checks that a program binary kept on disk is linked again only while it is undamaged and belongs
 * to the sources in use. Each start makes a new GlProgramCache over the same temporary folder, so
 * the stored file is all that passes from one start to the next, and fromCache() tells whether the
 * program came from it. The parameterized test changes that file between two starts; the last test
 * changes the shader sources instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "GlTestSupport.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlProgramCache.h"
#include "engine/render/GlShaderSources.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// next start opens it.
void writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// What happens to the stored binary between two starts.
struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
    bool fromCache; // the second start links from the cache
};

// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class GlProgramCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
        // Comes after the window is opened, because a driver can only be asked about its formats
        // while a GL context exists.
        if (!GlProgramCache(dir.path()).enabled()) GTEST_SKIP() << "the driver offers no program binaries";
    }
    // One start: a fresh cache over the folder and the UI program built through it.
    bool startFromCache(const std::string& fragment = GlShaderSources::uiFragment(false)) {
        GlProgramCache cache(dir.path());
        GlProgram program("UI/Default", GlShaderSources::uiVertex(), fragment, &cache);
        std::string error;
        // Expected on every start, damaged file or not: a refused binary has to end in a compile,
        // never in a failed build.
        EXPECT_TRUE(program.build(error)) << error;
        return program.fromCache();
    }
    // Asks the cache for the path, so the tests hold no copy of its file naming.
    std::filesystem::path stored() const { return GlProgramCache(dir.path()).fileFor("UI/Default"); }

    TempDir dir;
    Engine engine;
    render_test::GlWindow window;
};

class StoredProgramTest : public GlProgramCacheTest, public testing::WithParamInterface<Damage> {};

// The first start compiles and stores, the second meets the changed file, and the third must link
// from the cache in every case.
TEST_P(StoredProgramTest, IsUsedOnlyWhileItIsWhole) {
    EXPECT_FALSE(startFromCache()) << "nothing stored yet";
    ASSERT_TRUE(std::filesystem::exists(stored()));
    GetParam().apply(stored());
    EXPECT_EQ(startFromCache(), GetParam().fromCache);
    // A refused binary was replaced by a good one.
    EXPECT_TRUE(startFromCache());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StoredProgramTest,
    testing::Values(Damage{"Intact", [](const std::filesystem::path&) {}, true},
                    Damage{"OneByteOfTheBinaryFlipped",
                           [](const std::filesystem::path& f) {
                               std::string bytes = readAll(f);
                               // XOR with a non-zero value always changes the byte, while the file
                               // keeps its length, so a length check alone could not notice it.
                               bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
                               writeAll(f, bytes);
                           },
                           false},
                    Damage{"CutShort",
                           [](const std::filesystem::path& f) {
                               const std::string bytes = readAll(f);
                               // Needs a file of at least 7 bytes: below that the subtraction
                               // wraps round and substr keeps everything.
                               writeAll(f, bytes.substr(0, bytes.size() - 7));
                           },
                           false},
                    Damage{"HeaderOnly",
                           [](const std::filesystem::path& f) { writeAll(f, readAll(f).substr(0, 12)); }, false},
                    Damage{"Emptied", [](const std::filesystem::path& f) { writeAll(f, ""); }, false}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Both variants are built under the name UI/Default and so share one file. The second start finds
// the first variant's binary there, compiles, and stores its own, which the third start then uses.
TEST_F(GlProgramCacheTest, ABinaryOfOtherSourcesIsDroppedAndTheNewSourcesCompiled) {
    EXPECT_FALSE(startFromCache());
    EXPECT_FALSE(startFromCache(GlShaderSources::uiFragment(true))) << "stale: made from other sources";
    EXPECT_TRUE(startFromCache(GlShaderSources::uiFragment(true)));
}

} // namespace
