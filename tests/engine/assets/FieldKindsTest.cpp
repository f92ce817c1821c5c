/*
 * Puts one wrong value at a time into a component's fields and checks how the template reader
 * reports it. Each table row names the field, the JSON to put there and a piece of the expected
 * message. The test builds a small template document in memory around that value, reads it, and
 * looks for the pointer and the message in the single logged line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TestComponents.h"

using namespace engine;
using namespace assets_test;

namespace {

struct WrongValue {
    const char* field;
    const char* value; // JSON text
    const char* expected;
};

void PrintTo(const WrongValue& c, std::ostream* os) { *os << c.field << " = " << c.value; }

class FieldKindsTest : public testing::TestWithParam<WrongValue> {
protected:
    void SetUp() override {
        registerTestComponents();
        useFixtureRoots();
    }
};

// Each kind of field refuses values of another kind and says what it wanted.
TEST_P(FieldKindsTest, WrongKindIsReportedAtItsPointer) {
    const WrongValue& c = GetParam();
    Json doc = Json::parse(R"({"components": [{"type": "TestAllFields", "fields": {}}]})");
    // For the row with count and 1.5 this makes the fields object {"count": 1.5}, so the value
    // under test is the one fault in the document.
    doc["components"][0]["fields"][c.field] = Json::parse(c.value);
    LogCapture log;
    auto result = TemplateReader::read(doc, "Inline/kinds", "inline.json");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    const std::string& line = log.errors[0];
    EXPECT_NE(line.find(std::string("inline.json: /components/0/fields/") + c.field), std::string::npos)
        << line;
    // For weights the reported pointer goes on to the element, /components/0/fields/weights/1; the
    // check above matches its front and this one the index, as the row's text begins with
    // /weights/1.
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    // The field is dropped, the component stays.
    EXPECT_EQ(result->root().components.size(), 1u);
    EXPECT_TRUE(result->root().components[0].fields.empty());
}

// 4000000000 is whole but above 2147483647, the largest 32-bit int, so it gets the range message
// and not the one for 1.5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldKindsTest,
    testing::Values(WrongValue{"flag", "1", "expected true or false, got number 1"},
                    WrongValue{"count", "1.5", "expected a whole number"},
                    WrongValue{"count", "4000000000", "expected a number in the range of int"},
                    WrongValue{"ratio", "\"0.5\"", "expected a number, got string \"0.5\""},
                    WrongValue{"text", "7", "expected a string"},
                    WrongValue{"size", "[1, 2, 3]", "expected a list of 2 numbers"},
                    WrongValue{"axis", "[1, \"y\", 3]", "expected a list of 3 numbers"},
                    WrongValue{"tint", "\"#12\"", "expected a colour"},
                    WrongValue{"turn", "{\"y\": 90}", "expected a list of 3 numbers"},
                    WrongValue{"weights", "[1, true]", "/weights/1: expected a number, got boolean"},
                    WrongValue{"names", "\"a\"", "expected a list"},
                    WrongValue{"mode", "\"Medium\"", "expected one of Slow, Fast or a number"},
                    WrongValue{"picture", "5", "expected a resource path or null"}),
    [](const testing::TestParamInfo<WrongValue>& info) {
        // GoogleTest needs distinct names and count occurs twice, so the row index is added:
        // count1 and count2.
        return std::string(info.param.field) + std::to_string(info.index);
    });

} // namespace
