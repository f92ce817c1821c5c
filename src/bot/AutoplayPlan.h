#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which levels the bot plays: "sky:1-50" is the Sky levels 1 to 50;
// "sky:1-50:video" also asks for the win panel's video each time. The
// expert plays them in one chain; the novice plays each level `seeds` times.
struct AutoplayPlan {
    enum class Skill { Expert, Novice };

    std::string mode; // as written: "sky", "water" or "pixel"
    int first = 1;
    int last = 1;
    bool video = false; // the win panel is passed with its video button first
    Skill skill = Skill::Expert;
    int seeds = 1;

    // Reads MODE:FIRST-LAST (or MODE:N for one level), with ":video" after it
    // to try the win panel's video; on a bad text, or a mode the bot cannot
    // play yet, returns nothing and says what was wrong in error.
    static std::optional<AutoplayPlan> parse(std::string_view text, std::string& error);
    // Sets the player from --skill ("expert" or "novice") and --seeds (a
    // whole number, more than 1 only for the novice); an empty text keeps
    // the default. False, with the reason in error, on a bad value.
    bool setPlayer(std::string_view skillText, std::string_view seedsText, std::string& error);
    // How many levels are played in all: levels times seeds.
    int runs() const { return (last - first + 1) * seeds; }
};
