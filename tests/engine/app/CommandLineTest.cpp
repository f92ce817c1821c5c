/*
 * Feeds argument lists to the command-line parser and checks both outcomes. Refused lists sit in a
 * table whose rows run as separate tests; for them the parser must return nothing and leave the
 * row's message in the error string. Accepted lists are parsed in plain tests that read the
 * resulting fields back.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    std::string error;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class CommandLineRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefusalTest, SaysWhatWasWrong) {
    std::string error;
    // The message is compared whole, so new wording in the parser has to be carried into the
    // table.
    EXPECT_FALSE(engine::CommandLine::parse(GetParam().args, error));
    EXPECT_EQ(error, GetParam().error);
}

// An option that follows directly is not taken as a value: --data-dir --dev is refused with the
// same message as --data-dir standing last.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusalTest,
    testing::Values(
        Refusal{"emptyDataDir", {"--data-dir", ""}, "option --data-dir needs a value, not an empty text"},
        Refusal{"emptyReport", {"--report", "", "--headless"}, "option --report needs a value, not an empty text"},
        Refusal{"missingValue", {"--data-dir"}, "option --data-dir needs a value"},
        Refusal{"optionAsValue", {"--data-dir", "--dev"}, "option --data-dir needs a value"},
        Refusal{"badFrames", {"--frames", "ten"}, "--frames takes a whole number of frames, not 'ten'"},
        Refusal{"unknown", {"--fast"}, "unknown option '--fast'"},
        Refusal{"replayWithAPlan", {"--replay", "run.rwr", "--autoplay", "sky:1"},
                "--replay plays the recorded run as it was; it takes no --autoplay"},
        Refusal{"replayRecorded", {"--record", "b.rwr", "--replay", "a.rwr"},
                "--replay plays the recorded run as it was; it takes no --record"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(CommandLineTest, AFolderGivenIsKept) {
    std::string error;
    auto cl = engine::CommandLine::parse({"--headless", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_TRUE(cl->headless);
}

// --headless is not among the arguments, so the flag read below has to come from --replay itself.
TEST(CommandLineTest, AReplayRunsHeadless) {
    std::string error;
    auto cl = engine::CommandLine::parse({"--replay", "run.rwr"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->replay, "run.rwr");
    EXPECT_TRUE(cl->headless);
}

} // namespace
