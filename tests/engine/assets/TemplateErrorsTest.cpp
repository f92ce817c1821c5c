/*
 * Loads broken templates and checks both what is logged and what still loads. The parameterized
 * suite compares the errors of one load with a table, where an expected line is given as fragments
 * that must occur together. The other tests use the same broken files and look at the result,
 * mostly by instantiating it. Both fixtures register the component types and set the roots before
 * a test body loads anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TestComponents.h"
#include "engine/core/Engine.h"

using namespace engine;
using namespace assets_test;

namespace {

// True when one logged error holds every piece.
bool logged(const std::vector<std::string>& errors, std::vector<std::string> pieces) {
    // Fragments spread over two errors do not count: {"loop_b.json", "/children/0/template"} needs
    // one line with both. An empty list of pieces would match the first line there is, as all_of
    // is true for an empty range.
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [&](const std::string& p) { return line.find(p) != std::string::npos; });
    });
}

std::string dump(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

struct ReportCase {
    const char* path;
    // A case must list each error its file gives, since the number of lines is compared too. Their
    // order does not matter.
    std::vector<std::vector<std::string>> errors; // each: pieces of one line
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ReportCase. It makes a failing case print its path instead of its raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.path; }

class TemplateErrorsTest : public testing::TestWithParam<ReportCase> {
protected:
    void SetUp() override {
        registerTestComponents();
        useFixtureRoots();
    }
    Engine engine;
};

TEST_P(TemplateErrorsTest, FaultIsReportedWithFileAndPosition) {
    const ReportCase& c = GetParam();
    LogCapture log;
    Resources::load<Template>(c.path);
    // The count catches an extra or repeated error, which the search below would miss. The
    // streamed dump is evaluated only when the check fails.
    EXPECT_EQ(log.errors.size(), c.errors.size()) << dump(log.errors);
    for (const auto& pieces : c.errors) EXPECT_TRUE(logged(log.errors, pieces)) << dump(log.errors);
}

// Fragments that start with a slash give the place in the file as a JSON Pointer:
// /children/0/components/0/type is the type of the first component of the first child. Loading
// loop_a gives three errors: loop_b names loop_a again, which is reported as containing itself, so
// loop_b's first child finds no template, and its second child names a piece that is absent.
INSTANTIATE_TEST_SUITE_P(
    Files, TemplateErrorsTest,
    testing::Values(
        ReportCase{"Broken/bad_json", {{"Broken/bad_json.json", "malformed JSON", "line 3, column 31"}}},
        ReportCase{
            "Broken/wrong_field",
            {{"Broken/wrong_field.json", "/components/0/fields/speed", "expected a number", "\"fast\""}}},
        ReportCase{"Broken/unknown_component",
                   {{"Broken/unknown_component.json", "/children/0/components/0/type",
                     "unknown component type", "NoSuchComponent"}}},
        ReportCase{
            "Broken/unknown_field",
            {{"Broken/unknown_field.json", "/colour", "unknown key"},
             {"Broken/unknown_field.json", "/components/0/fields/sped", "TestMover has no field", "speed"},
             {"Broken/unknown_field.json", "/components/0/fields/laps", "expected a whole number"}}},
        // "/" and "~" in a key are written "~1" and "~0".
        ReportCase{
            "Broken/odd_keys",
            {{"Broken/odd_keys.json", "/children/0/components/0/fields/a~1b~0c: TestMover has no field"}}},
        ReportCase{"Broken/bad_refs",
                   {{"Broken/bad_refs.json", "/components/0/fields/target", "expected \"#Path"}}},
        ReportCase{"Broken/loop_a",
                   {{"loop_a.json", "contains itself"},
                    {"loop_b.json", "/children/0/template", "no template at \"Broken/loop_a\""},
                    {"loop_b.json", "/children/1/template", "no template at \"Broken/absent_piece\""}}}),
    [](const testing::TestParamInfo<ReportCase>& info) {
        // GoogleTest takes only letters, digits and underscores here, so Broken/bad_json becomes
        // Broken_bad_json. Names must also be unique, so two cases cannot share a path.
        std::string name = info.param.path;
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

class TemplateFaultsTest : public testing::Test {
protected:
    void SetUp() override {
        registerTestComponents();
        useFixtureRoots();
    }
    Engine engine;
};

TEST_F(TemplateFaultsTest, MalformedJsonGivesNull) {
    LogCapture log;
    EXPECT_EQ(Resources::load<Template>("Broken/bad_json"), nullptr);
}

TEST_F(TemplateFaultsTest, TheRestOfAFaultyTemplateStillLoads) {
    LogCapture log;
    GameObject* wrong = instantiate(Resources::load<Template>("Broken/wrong_field"));
    ASSERT_NE(wrong, nullptr);
    auto* mover = wrong->getComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    // A refused value costs only its own field: speed keeps the 0 it starts with, while laps and
    // label of the same component are set.
    EXPECT_EQ(mover->speed, 0); // the bad value is skipped
    EXPECT_EQ(mover->laps, 2);
    EXPECT_EQ(mover->label, "kept");
    EXPECT_NE(wrong->transform().find("StillHere")->gameObject().getComponent<TestProbe>(), nullptr);

    GameObject* unknown = instantiate(Resources::load<Template>("Broken/unknown_component"));
    GameObject& holder = unknown->transform().find("Holder")->gameObject();
    // The unknown type leaves nothing behind, not even a placeholder, so the probe is the only
    // component.
    EXPECT_EQ(holder.components().size(), 1u);
    EXPECT_NE(holder.getComponent<TestProbe>(), nullptr);

    GameObject* loop = instantiate(Resources::load<Template>("Broken/loop_a"));
    ASSERT_NE(loop, nullptr);
    // The table above expects both template references in loop_b to fail, yet LoopB and the
    // Missing object below it are still made.
    EXPECT_NE(loop->transform().find("LoopB/Missing"), nullptr);
}

TEST_F(TemplateFaultsTest, ReferencesThatFindNothingAreReportedWhenInstantiated) {
    LogCapture loadLog; // the load's own report is checked above
    auto source = Resources::load<Template>("Broken/bad_refs");
    // Made after the load, so it counts only what instantiate reports. A "#Path" reference names
    // an object of the instance, so it can be looked up only once that instance is being made.
    LogCapture log;
    GameObject* root = instantiate(source);
    auto* linker = root->getComponent<TestLinker>();
    EXPECT_EQ(linker->pivot, nullptr);
    EXPECT_EQ(linker->mover, nullptr);
    EXPECT_EQ(linker->self.get(), root);
    EXPECT_EQ(log.errors.size(), 2u) << dump(log.errors);
    EXPECT_TRUE(
        logged(log.errors, {"bad_refs.json", "/components/0/fields/pivot", "no object \"#Nowhere\""}));
    EXPECT_TRUE(
        logged(log.errors, {"bad_refs.json", "/components/0/fields/mover", "\"#Plain\" has no TestMover"}));
}

} // namespace
