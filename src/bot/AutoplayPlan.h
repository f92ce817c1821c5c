#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which levels the bot plays: "sky:1-50" is the Sky levels 1 to 50.
struct AutoplayPlan {
    std::string mode; // as written: "sky"
    int first = 1;
    int last = 1;

    // Reads MODE:FIRST-LAST (or MODE:N for one level); on a bad text returns
    // nothing and says what was wrong in error.
    static std::optional<AutoplayPlan> parse(std::string_view text, std::string& error);
};
