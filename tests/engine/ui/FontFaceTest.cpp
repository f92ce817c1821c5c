/*
 * Checks which paths load as a font face and which give null, and that a loaded face no longer
 * needs its file. Test files live in a TempDir, and the drawing test is skipped where DejaVu Sans
 * is not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/FontFace.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The temporary stream closes at the end of the statement, so the bytes are in the file before
// anything loads it.
void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FontFaceTest, FilesThatHoldNoFaceLoadAsNull) {
    TempDir dir;
    write(dir.path() / "empty.ttf", "");
    write(dir.path() / "text.ttf", "not a font, just some words in a file\n");
    std::filesystem::create_directory(dir.path() / "folder.ttf");
    struct Case {
        const char* what;
        std::filesystem::path path;
        // Counted from 0, so 1 asks for a second face.
        int face;
    };
    const Case cases[] = {
        {"missing file", dir.path() / "missing.ttf", 0},
        {"empty file", dir.path() / "empty.ttf", 0},
        {"text file", dir.path() / "text.ttf", 0},
        {"a folder", dir.path() / "folder.ttf", 0},
        {"a single font has no second face", kDejaVu, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FontFace::load(c.path.string(), c.face), nullptr) << c.what;
}

TEST(FontFaceTest, AFaceStillDrawsAfterItsFileIsGone) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is needed";
    TempDir dir;
    const auto copy = dir.path() / "face.ttf";
    std::filesystem::copy_file(kDejaVu, copy);
    auto face = FontFace::load(copy.string());
    ASSERT_TRUE(face);
    std::filesystem::remove(copy);

    const int glyph = face->glyphIndex(U'W');
    // Index 0 stands for a missing glyph in TrueType fonts.
    ASSERT_NE(glyph, 0);
    EXPECT_GT(face->ascent(), 0.5f);
    EXPECT_GT(face->advance(glyph), 0.5f);
    FontFace::Bitmap b = face->rasterize(glyph, 32);
    ASSERT_GT(b.width, 20);
    ASSERT_GT(b.height, 20);
    // Counts pixels more than half covered, since a blank bitmap could also have the right size.
    int covered = 0;
    for (std::uint8_t c : b.coverage) covered += c > 128;
    EXPECT_GT(covered, 50);
}

} // namespace
