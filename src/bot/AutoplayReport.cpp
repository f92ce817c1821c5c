/*
 * Turns finished level results into output: make builds the JSON tree from them and the player
 * record, write puts a tree in a file, and line formats one result for the console. The ordered
 * JSON type keeps keys in the order they are inserted.
 */
#include "bot/AutoplayReport.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/PlayerDataMgr.h"

nlohmann::ordered_json AutoplayReport::make(const std::vector<LevelResult>& levels, PlayerDataMgr& record) {
    nlohmann::ordered_json report;
    // Created explicitly so that a run without results gives [] and not null.
    report["levels"] = nlohmann::ordered_json::array();
    // The time is kept to hundredths: 12.3456 becomes 1234.56, rounds to 1235 and is stored as
    // 12.35.
    for (const LevelResult& r : levels)
        report["levels"].push_back({{"mode", r.mode},
                                    {"level", r.level},
                                    {"won", r.won},
                                    {"game_time_s", std::round(r.game_time_s * 100) / 100},
                                    {"deaths", r.deaths},
                                    {"coins", r.coins},
                                    {"keys", r.keys},
                                    {"seed", r.seed},
                                    {"strokes", r.strokes}});
    // Saves that failed even on their second try: the run's record did not last.
    report["failed_saves"] = record.failedSaves();
    report["record"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : record.storeEntries()) report["record"][key] = value;
    return report;
}

bool AutoplayReport::write(const std::string& file, const nlohmann::ordered_json& report, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << report.dump(2) << '\n';
    // Also catches a failed open, for which the write above is skipped.
    if (!out) {
        error = "cannot write the report to " + file;
        return false;
    }
    return true;
}

std::string AutoplayReport::line(const LevelResult& r) {
    char text[200];
    // snprintf cuts a longer line to fit text, terminator included. "won " carries a space to
    // match the width of "LOST".
    std::snprintf(text, sizeof text, "%s %2d: %s  %7.2f s  deaths %d  coins %3d  keys %d  seed %d  strokes %d",
                  r.mode.c_str(), r.level, r.won ? "won " : "LOST", r.game_time_s, r.deaths, r.coins, r.keys, r.seed,
                  r.strokes);
    return text;
}
