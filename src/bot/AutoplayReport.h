#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

class PlayerDataMgr;

// What the bot saw in one level.
struct LevelResult {
    std::string mode;
    int level = 0;
    bool won = false;
    double game_time_s = 0;
    int deaths = 0;
    int coins = 0;
    int keys = 0;
    int seed = 1;
    int strokes = 0; // drag strokes made
    // The novice's strokes as its hand meant them, in pixels (not reported).
    std::vector<engine::Vec2> drags;
};

// The bot's JSON report: "levels", one object per level played, and
// "record", the player record's entries by their store keys.
class AutoplayReport {
public:
    static nlohmann::ordered_json make(const std::vector<LevelResult>& levels, PlayerDataMgr& record);
    // False, with the reason in error, when the file cannot be written.
    static bool write(const std::string& file, const nlohmann::ordered_json& report, std::string& error);
    // One line of the run's table, for the console.
    static std::string line(const LevelResult& result);
};
