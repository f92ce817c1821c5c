/*
 * Runs the game program as a child process to test that a recorded run can be replayed. The suite
 * first records one headless autoplay run together with its report. The tests then replay that
 * recording, either as it is or with some lines edited, and judge the result by exit code, report
 * file and printed text. All runs share one temporary directory, so each needs a name of its own
 * for its files.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "network/support/Program.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, which Json::parse then rejects by
    // throwing.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the file is complete before a game
// is started on it.
void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

struct Finished {
    int exitCode = -1;
    std::string output, errors;
};

// Runs the game to its end (the bound only keeps a broken run from hanging).
Finished runGame(std::vector<std::string> args, const fs::path& outputPrefix) {
    args.insert(args.begin(), ROLLWAY_GAME_PROGRAM);
    Program game(args, {}, outputPrefix);
    EXPECT_TRUE(game.started());
    EXPECT_TRUE(eventually([&] { return !game.running(); }, 600)) << "the game did not end";
    // The wait status holds an exit code only after a normal exit; an end by signal becomes -1,
    // which matches neither the 0 nor the 2 the tests expect.
    const int status = game.stop();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, game.output(), game.errors()};
}

std::string lineStarting(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    // Searching backwards from position 0 can match only at the line's beginning. With no such
    // line the result is empty, so callers must rule that out before comparing two results.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) return line;
    return {};
}

// One expert run of the first two Sky levels, recorded, for every test.
class ReplayProgramTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The directory must exist first, since recording() and the output paths below go through
        // dir_.
        dir_ = new TempDir;
        live_ = new Finished(runGame({"--headless", "--autoplay", "sky:1-2", "--record", recording().string(), "--report",
                                      (dir_->path() / "live.json").string()},
                                     dir_->path() / "live"));
    }
    static void TearDownTestSuite() {
        delete live_;
        delete dir_;
    }
    static fs::path recording() { return dir_->path() / "run.rwr"; }

    // The recording changed by `edit` (on its lines), replayed.
    static Finished replayEdited(const std::string& name, const std::function<void(std::vector<std::string>&)>& edit) {
        std::vector<std::string> lines;
        std::istringstream in(readFile(recording()));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        edit(lines);
        std::string text;
        // Every line gets its newline back, so an edit sees and changes lines without their
        // endings.
        for (const auto& l : lines) text += l + "\n";
        const fs::path file = dir_->path() / (name + ".rwr");
        writeFile(file, text);
        return runGame({"--replay", file.string(), "--report", (dir_->path() / (name + ".json")).string()},
                       dir_->path() / name);
    }

    static inline TempDir* dir_ = nullptr;
    static inline Finished* live_ = nullptr;
};

TEST_F(ReplayProgramTest, ARecordedExpertRunOfTwoSkyLevelsReplaysToTheSameReport) {
    ASSERT_EQ(live_->exitCode, 0) << live_->errors;
    const Json live = Json::parse(readFile(dir_->path() / "live.json"));
    ASSERT_EQ(live["levels"].size(), 2u);
    EXPECT_TRUE(live["levels"][0]["won"] && live["levels"][1]["won"]) << live.dump(2);

    const Finished replay = runGame({"--replay", recording().string(), "--report", (dir_->path() / "replay.json").string()},
                                    dir_->path() / "replay");
    EXPECT_EQ(replay.exitCode, 0) << replay.errors;
    // Compared byte for byte; the live report was parsed above, so two missing files cannot pass
    // as equal.
    EXPECT_EQ(readFile(dir_->path() / "replay.json"), readFile(dir_->path() / "live.json"));
    const std::string atEnd = lineStarting(live_->output, "rollway: the record at the end: ");
    EXPECT_NE(atEnd, "");
    EXPECT_EQ(lineStarting(replay.output, "rollway: the record at the end: "), atEnd);
}

// The bot plays along in a replay only to count; the game obeys the file.
TEST_F(ReplayProgramTest, TheReplayPlaysTheRecordedInputNotTheBotsOwn) {
    const Finished replay = replayEdited("no-buttons", [](std::vector<std::string>& lines) {
        for (std::size_t i = 1; i < lines.size(); ++i) {
            Json frame = Json::parse(lines[i]);
            frame.erase("buttons");
            lines[i] = frame.dump();
        }
    });
    EXPECT_NE(replay.exitCode, 0);
    const Json report = Json::parse(readFile(dir_->path() / "no-buttons.json"));
    ASSERT_GE(report["levels"].size(), 1u) << report.dump(2);
    EXPECT_FALSE(report["levels"][0]["won"]) << "a run without a press cannot start, let alone be won";
}

TEST_F(ReplayProgramTest, AReplayOfAnotherVersionOrDamagedIsRefusedNamingTheFileAndTheFault) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        const char* says;
    };
    const Case cases[] = {
        {"older-version",
         [](auto& lines) {
             Json header = Json::parse(lines[0]);
             header["version"] = "0.0.1";
             lines[0] = header.dump();
         },
         "older-version.rwr: recorded by rollway 0.0.1; this is rollway "},
        {"cut-off", [](auto& lines) { lines[5] = lines[5].substr(0, lines[5].size() / 2); },
         "cut-off.rwr: line 6 (frame 5): "},
        {"record-of-text",
         [](auto& lines) {
             // The header stays valid JSON here; only the type of one value is wrong, so the
             // message names its path instead of a syntax error.
             Json header = Json::parse(lines[0]);
             header["run"]["record"]["Money"] = "lots";
             lines[0] = header.dump();
         },
         "record-of-text.rwr: line 1: at /run/record/Money: expected a whole number, got \"lots\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished replay = replayEdited(c.name, c.edit);
        EXPECT_EQ(replay.exitCode, 2);
        // Joining the directory and the message gives the full file path followed by the fault. A
        // substring is enough, as the text after it may vary.
        EXPECT_NE(replay.errors.find(std::string("rollway: ") + (dir_->path() / c.says).string()), std::string::npos)
            << replay.errors;
        // A refused recording must leave no report behind.
        EXPECT_FALSE(fs::exists(dir_->path() / (std::string(c.name) + ".json")));
    }
}

} // namespace
