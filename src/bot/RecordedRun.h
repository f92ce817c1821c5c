#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/FieldReader.h"

// What a recording keeps beside its frames to start the same run again:
// the player record as the first frame began, the SDK clock's reading then
// (a recorded run's SDK clock is the game's own from there on, so the ad
// rules see the same times in the replay), whether the developers' keys
// worked, and the bot's plan when the bot played, as given on the command
// line.
struct RecordedRun {
    std::vector<std::pair<std::string, int>> record;
    std::int64_t clockMs = 0;
    bool dev = false; // --dev: the developers' keys worked
    bool autoplay = false;
    std::string plan, skill, seeds; // --autoplay, --skill, --seeds

    engine::Json toJson() const;
    // Nothing, with "at /run/<pointer>: <what was wrong>", for a damaged
    // header object (the "run" of a recording).
    static std::optional<RecordedRun> fromJson(const engine::Json& run, std::string& error);
    // Writes the record into a fresh save file, for the replay to start from.
    bool writeRecord(const std::filesystem::path& saveFile, std::string& error) const;
    // The SDK clock of a recorded run at a moment of play.
    std::int64_t clockAt(double unscaledSeconds) const {
        return clockMs + static_cast<std::int64_t>(unscaledSeconds * 1000);
    }
};
