#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// What `rollway` was asked to do.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool dev = false;
    long long frames = -1; // stop after this many frames; -1 runs until closed
    std::string dataDir;
    std::string screenshot;
    std::string autoplay; // MODE:FIRST-LAST
    std::string report;
    std::string skill; // the bot's: expert or novice
    std::string seeds; // how many times the novice plays each level
    std::string record; // the replay file the run's input is written to
    std::string replay; // the replay file played back

    // Parses argv; on a bad argument returns nothing and fills error.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};

} // namespace engine
