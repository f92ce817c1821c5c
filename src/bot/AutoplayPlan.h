#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which levels the bot plays: "sky:1-50" is the Sky levels 1 to 50;
// "sky:1-50:video" also asks for the win panel's video each time.
struct AutoplayPlan {
    std::string mode; // as written: "sky", "water" or "pixel"
    int first = 1;
    int last = 1;
    bool video = false; // the win panel is passed with its video button first

    // Reads MODE:FIRST-LAST (or MODE:N for one level), with ":video" after it
    // to try the win panel's video; on a bad text, or a mode the bot cannot
    // play yet, returns nothing and says what was wrong in error.
    static std::optional<AutoplayPlan> parse(std::string_view text, std::string& error);
};
