/*
 * Looks a mode up by name and gives its level count or a new view for the bots. Both lookups read
 * one table, so a line without a factory still reports its levels while make() refuses it with a
 * reason.
 */
#include <array>

#include "bot/BotLevel.h"
#include "bot/SkyBotLevel.h"
#include "core/Common.h"
#include "core/Common_PixelBall.h"
#include "core/Common_Water.h"

namespace {

struct Mode {
    const char* name;
    int (*levels)();
    std::unique_ptr<BotLevel> (*make)(); // null: not yet playable by the bot
};

const std::array<Mode, 3> kModes{{
    {"sky", [] { return Common::Instance().maxLevelNum; }, [] { return std::unique_ptr<BotLevel>(new SkyBotLevel); }},
    {"water", [] { return Common_Water::Instance().maxLevelNum; }, nullptr},
    {"pixel", [] { return Common_PixelBall::Instance().maxLevelNum; }, nullptr},
}};

const Mode* find(std::string_view name) {
    for (const Mode& mode : kModes)
        if (name == mode.name) return &mode;
    return nullptr;
}

} // namespace

// Wraps any pass count into 1..levels; the added levels keep the remainder from going negative.
// With 10 levels, pass 11 plays level 1 and pass 0 plays level 10. levelCount() must not be 0.
int BotLevel::levelOf(int pass) const {
    const int levels = levelCount();
    return ((pass - 1) % levels + levels) % levels + 1;
}

std::unique_ptr<BotLevel> BotModes::make(std::string_view name, std::string& error) {
    const Mode* mode = find(name);
    if (!mode) {
        error = "there is no mode '" + std::string(name) + "'; the modes are sky, water and pixel";
        return nullptr;
    }
    if (!mode->make) {
        error = "the mode '" + std::string(name) + "' is not yet playable by the bot";
        return nullptr;
    }
    return mode->make();
}

int BotModes::levelCount(std::string_view name) {
    const Mode* mode = find(name);
    return mode ? mode->levels() : 0;
}
