/*
 * Checks the limits placed on input: the range of numbers, the nesting and the size of JSON text,
 * and the side length of pictures. The refusal table feeds bad text to parseJsonText and expects
 * the error to open with a pointer to the faulty element. Further tests try values at or past a
 * limit, and one follows a bad file through Resources to the log. The files they need are written
 * to a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include <stb_image_write.h>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/render/Texture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// nested(2) gives [[0]]; the depth counts the brackets, not the value inside.
std::string nested(int depth, const std::string& inner = "0") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

struct BadText {
    const char* name;
    std::string text;
    std::string where;  // how the error begins: the JSON pointer it names
    std::string what;   // a piece of the error
};

void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class JsonTextRefusalTest : public testing::TestWithParam<BadText> {};

TEST_P(JsonTextRefusalTest, RefusesWithTheElementNamed) {
    std::string error;
    EXPECT_FALSE(parseJsonText(GetParam().text, error));
    // rfind with position 0 matches at the start alone, so the pointer has to open the message.
    EXPECT_EQ(error.rfind(GetParam().where, 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().what), std::string::npos) << error;
}

// Pointers follow the JSON Pointer escapes, ~1 for / and ~0 for ~, so the key a/b~c is reported as
// a~1b~0c. In the badSyntax row the second of the two adjoining commas is the 13th character and
// stands where element 2 was due.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonTextRefusalTest,
    testing::Values(BadText{"numberPastADouble", R"({"a": {"b": 1e400}})", "at /a/b: ", "1e400"},
                    BadText{"numberPastADoubleInAnArray", R"({"list": [1, 2, -1e999]})", "at /list/2: ", "-1e999"},
                    BadText{"nestedTooDeep", nested(100000), "at /0/0/0/0", "nested more than 128 deep"},
                    BadText{"objectsNestedTooDeep", R"({"children": )" + nested(200) + "}", "at /children/0/0",
                            "nested more than 128"},
                    BadText{"badSyntax", "{\"a\": [1, 2,, 3]}", "at /a/2: ", "line 1, column 13"},
                    BadText{"slashAndTildeInKeys", R"({"a/b~c": tru})", "at /a~1b~0c: ", "malformed JSON"}),
    [](const testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

TEST(JsonTextTest, NestingUpToTheLimitAndLargeFilesWithinItParse) {
    std::string error;
    auto deep = parseJsonText(nested(128), error);
    ASSERT_TRUE(deep) << error;
    // 128 opening brackets, the 0 and 128 closing ones make 257 characters.
    EXPECT_EQ(deep->dump().size(), 128u * 2 + 1);

    std::string tooLarge(64, ' ');
    // 64 spaces and the two braces make 66 bytes, so blank padding counts towards the size limit
    // of 64.
    EXPECT_FALSE(parseJsonText(tooLarge + "{}", error, JsonLimits{128, 64}));
    EXPECT_NE(error.find("66 bytes, more than the 64 allowed"), std::string::npos) << error;
}

TEST(JsonTextTest, ADamagedTemplateIsReportedWithItsFileAndGivesNothing) {
    TempDir dir;
    // 1e400 is past the largest double, about 1.8e308, and sits at index 1 of the list, hence
    // /position/1 in the error.
    std::ofstream(dir.path() / "Huge.json") << R"({"name": "Huge", "position": [0, 1e400, 0]})";
    Resources::setRoots({dir.path()});
    assets_test::LogCapture log;
    EXPECT_EQ(Resources::load<Template>("Huge"), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Huge.json: at /position/1:"), std::string::npos) << log.errors[0];
    // The roots outlast the test, so its own folder is taken out again.
    Resources::setRoots({});
}

TEST(TextureLimitTest, APictureWiderThanTheLimitIsRefusedWithItsSize) {
    TempDir dir;
    const std::string wide = (dir.path() / "wide.png").string();
    // One row of 8193 pixels with 4 bytes each serves both pictures; the second uses the first
    // 8192 of them.
    std::vector<unsigned char> row(static_cast<size_t>(Texture::kMaxSide + 1) * 4, 255);
    ASSERT_TRUE(stbi_write_png(wide.c_str(), Texture::kMaxSide + 1, 1, 4, row.data(), 0));
    std::string error;
    EXPECT_EQ(Texture::loadFile(wide, &error), nullptr);
    EXPECT_EQ(error, "8193 x 1 pixels, more than 8192 a side");

    const std::string fits = (dir.path() / "fits.png").string();
    ASSERT_TRUE(stbi_write_png(fits.c_str(), Texture::kMaxSide, 1, 4, row.data(), 0));
    auto texture = Texture::loadFile(fits, &error);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), Texture::kMaxSide);
}

} // namespace
