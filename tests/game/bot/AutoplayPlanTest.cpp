/*
 * Runs tables of texts through AutoplayPlan and checks either the values read or the error
 * message. parse turns a text of the form MODE:FIRST-LAST, with an optional :video, into a plan,
 * or returns nothing and fills in the error. setPlayer then adds the skill and the number of seeds
 * to an existing plan and reports success as a bool. Each row of a table runs as its own test,
 * named after the row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "bot/AutoplayPlan.h"

namespace {

// first, last and video are compared only when valid is true, and errorPart only when it is false.
struct PlanText {
    const char* name;
    const char* text;
    bool valid;
    int first, last;
    bool video;
    const char* errorPart; // a piece of the error for a bad text
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const PlanText& c, std::ostream* os) { *os << c.name; }

class AutoplayPlanTest : public testing::TestWithParam<PlanText> {};

TEST_P(AutoplayPlanTest, ReadsTheLevelsOrSaysWhatIsWrong) {
    const PlanText& c = GetParam();
    std::string error;
    const auto plan = AutoplayPlan::parse(c.text, error);
    ASSERT_EQ(plan.has_value(), c.valid) << error;
    if (!plan) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_NE(error.find(c.text), std::string::npos) << "the error quotes the text: " << error;
        return;
    }
    // The valid rows all use sky, so the mode is fixed here rather than stored in the table.
    EXPECT_EQ(plan->mode, "sky");
    EXPECT_EQ(plan->first, c.first);
    EXPECT_EQ(plan->last, c.last);
    EXPECT_EQ(plan->video, c.video);
}

// Levels run from 1 to 50, and the rows 0-3 and 1-51 lie one step outside each end. A single
// number such as 7 sets both first and last. GoogleTest needs the row names to be unique and free
// of spaces and punctuation, since they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Texts, AutoplayPlanTest,
    testing::Values(PlanText{"Range", "sky:1-50", true, 1, 50, false, ""},
                    PlanText{"OneLevel", "sky:7", true, 7, 7, false, ""},
                    PlanText{"WithVideo", "sky:2-4:video", true, 2, 4, true, ""},
                    PlanText{"NoColon", "sky1-3", false, 0, 0, false, "expected MODE:FIRST-LAST"},
                    PlanText{"UnknownMode", "moon:1-3", false, 0, 0, false, "no mode 'moon'"},
                    PlanText{"WaterNotYetPlayable", "water:1-3", false, 0, 0, false, "not yet playable"},
                    PlanText{"PixelNotYetPlayable", "pixel:1", false, 0, 0, false, "not yet playable"},
                    PlanText{"LevelZero", "sky:0-3", false, 0, 0, false, "1 <= FIRST <= LAST <= 50"},
                    PlanText{"PastTheLastLevel", "sky:1-51", false, 0, 0, false, "<= 50"},
                    PlanText{"Backwards", "sky:5-3", false, 0, 0, false, "FIRST <= LAST"},
                    PlanText{"NotANumber", "sky:1-x", false, 0, 0, false, "FIRST-LAST"},
                    PlanText{"TrailingText", "sky:1-3x", false, 0, 0, false, "FIRST-LAST"},
                    PlanText{"EmptyRange", "sky:", false, 0, 0, false, "FIRST-LAST"},
                    PlanText{"UnknownOption", "sky:1-3:fast", false, 0, 0, false, "only ':video'"}),
    [](const testing::TestParamInfo<PlanText>& info) { return std::string(info.param.name); });

struct PlayerText {
    const char* name;
    const char* skill;
    const char* seeds;
    bool valid;
    AutoplayPlan::Skill expectSkill;
    int expectSeeds;
    const char* errorPart;
};

void PrintTo(const PlayerText& c, std::ostream* os) { *os << c.name; }

class AutoplayPlayerTest : public testing::TestWithParam<PlayerText> {};

TEST_P(AutoplayPlayerTest, ReadsTheSkillAndSeedsOrSaysWhatIsWrong) {
    const PlayerText& c = GetParam();
    std::string error;
    // This text is a valid one, so the optional is dereferenced without a check.
    AutoplayPlan plan = *AutoplayPlan::parse("sky:1-3", error);
    ASSERT_EQ(plan.setPlayer(c.skill, c.seeds, error), c.valid) << error;
    if (!c.valid) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        return;
    }
    EXPECT_EQ(plan.skill, c.expectSkill);
    EXPECT_EQ(plan.seeds, c.expectSeeds);
    // runs() multiplies levels by seeds: levels 1 to 3 with 20 seeds make 60.
    EXPECT_EQ(plan.runs(), 3 * c.expectSeeds);
}

using Skill = AutoplayPlan::Skill;
// Seeds go from 1 to 10000, and 10001 is the first value refused at the top. The row with 5 seeds
// fails for another reason: the count is in range, but only the novice takes one.
INSTANTIATE_TEST_SUITE_P(
    Options, AutoplayPlayerTest,
    testing::Values(PlayerText{"Defaults", "", "", true, Skill::Expert, 1, ""},
                    PlayerText{"Expert", "expert", "", true, Skill::Expert, 1, ""},
                    PlayerText{"NoviceOneSeed", "novice", "", true, Skill::Novice, 1, ""},
                    PlayerText{"NoviceTwentySeeds", "novice", "20", true, Skill::Novice, 20, ""},
                    PlayerText{"UnknownSkill", "pro", "", false, Skill::Expert, 0, "'expert' and 'novice'"},
                    PlayerText{"ZeroSeeds", "novice", "0", false, Skill::Expert, 0, "whole number from 1"},
                    PlayerText{"NegativeSeeds", "novice", "-2", false, Skill::Expert, 0, "whole number from 1"},
                    PlayerText{"SeedsNotANumber", "novice", "many", false, Skill::Expert, 0, "'many'"},
                    PlayerText{"TooManySeeds", "novice", "10001", false, Skill::Expert, 0, "to 10000"},
                    PlayerText{"SeedsForTheExpert", "expert", "5", false, Skill::Expert, 0, "needs --skill novice"}),
    [](const testing::TestParamInfo<PlayerText>& info) { return std::string(info.param.name); });

} // namespace
