/*
 * Turns command-line text into a plan. parse cuts the text at its colons and dash and asks
 * BotModes about the mode and its level count; setPlayer then fills in skill and seeds. Both stop
 * at the first bad value and leave a message quoting the option.
 */
#include "bot/AutoplayPlan.h"

#include <charconv>

#include "bot/BotLevel.h"

namespace {

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "12x" leaves end short and fails, as does an empty text. A number too big for int fails through
// ec.
bool readNumber(std::string_view text, int& level) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<AutoplayPlan> AutoplayPlan::parse(std::string_view text, std::string& error) {
    const std::string quoted = "--autoplay '" + std::string(text) + "'";
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = quoted + ": expected MODE:FIRST-LAST, e.g. sky:1-50";
        return std::nullopt;
    }
    AutoplayPlan plan;
    plan.mode = std::string(text.substr(0, colon));
    // Made only to learn whether the mode can be played; the result is dropped.
    if (std::string why; !BotModes::make(plan.mode, why)) {
        error = quoted + ": " + why;
        return std::nullopt;
    }
    std::string_view range = text.substr(colon + 1);
    if (const size_t option = range.find(':'); option != std::string_view::npos) {
        if (range.substr(option + 1) != "video") {
            error = quoted + ": after the levels only ':video' may follow, not ':" +
                    std::string(range.substr(option + 1)) + "'";
            return std::nullopt;
        }
        plan.video = true;
        range = range.substr(0, option);
    }
    const size_t dash = range.find('-');
    // Without a dash substr gets npos and takes the whole range, so "sky:7" gives first and last
    // 7. A second dash stays in last: "1-2-3" leaves "2-3", which readNumber refuses.
    const std::string_view first = range.substr(0, dash);
    const std::string_view last = dash == std::string_view::npos ? first : range.substr(dash + 1);
    const int levels = BotModes::levelCount(plan.mode);
    if (!readNumber(first, plan.first) || !readNumber(last, plan.last) || plan.first < 1 || plan.last > levels ||
        plan.first > plan.last) {
        error = quoted + ": the levels must be FIRST-LAST with 1 <= FIRST <= LAST <= " + std::to_string(levels);
        return std::nullopt;
    }
    return plan;
}

bool AutoplayPlan::setPlayer(std::string_view skillText, std::string_view seedsText, std::string& error) {
    if (skillText == "novice") {
        skill = Skill::Novice;
    } else if (skillText.empty() || skillText == "expert") {
        skill = Skill::Expert;
    } else {
        error = "--skill '" + std::string(skillText) + "': the bot's skills are 'expert' and 'novice'";
        return false;
    }
    constexpr int kMostSeeds = 10000;
    if (!seedsText.empty() && (!readNumber(seedsText, seeds) || seeds < 1 || seeds > kMostSeeds)) {
        error = "--seeds '" + std::string(seedsText) + "': a whole number from 1 to " + std::to_string(kMostSeeds);
        return false;
    }
    // The skill is settled above, and an empty one means expert, so --seeds 5 without --skill is
    // refused here.
    if (seeds > 1 && skill == Skill::Expert) {
        error = "--seeds " + std::string(seedsText) + " needs --skill novice: the expert plays a level the same way every time";
        return false;
    }
    return true;
}
