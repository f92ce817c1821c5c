/*
 * Turns the program's arguments into a CommandLine, or into one error text for the first problem
 * met. parse walks the arguments once from left to right, storing each option's value as text
 * except the frame count, which it converts on the spot. Rules that span several options are
 * checked only after the walk, so the order in which options are given does not matter to them.
 * usage returns the help text, which is written by hand apart from the parser, so an option
 * changed in one has to be changed in the other.
 */
#include "engine/app/CommandLine.h"

#include <charconv>

namespace engine {

// Every element of args is treated as an option or its value, so the program's own name must not
// be among them. A repeated option keeps its last value. --help and --version only set flags and
// do not stop the walk: "--help --bogus" still fails on the unknown option. error is written only
// on failure and is not cleared on success.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value that follows the current option and moves i onto it, so the loop's own
        // ++i then goes on to the next option. On failure i stays put and error names the option.
        auto value = [&](std::string& out) {
            // A following word that starts with "--" counts as the next option: "--record --dev"
            // is an error rather than a recording into a file named "--dev". A single dash is let
            // through, so "-5" reaches the option's own check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + a + " needs a value";
                return false;
            }
            if (args[i + 1].empty()) {
                // An empty folder or file name is a slip, not a choice: taken
                // as "no option", --data-dir '' would use the real save.
                error = "option " + a + " needs a value, not an empty text";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--dev") {
            cl.dev = true;
        } else if (a == "--frames") {
            std::string n;
            if (!value(n)) return std::nullopt;
            // from_chars stops at the first character it cannot use, so success alone is not
            // enough: "12x" parses as 12 but leaves end short of the text's end. A number too
            // large for long long comes back in ec, and "-5" parses cleanly and is turned down by
            // the sign test. That test also keeps -1 free to mean that no limit was given.
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), cl.frames);
            if (ec != std::errc() || end != n.data() + n.size() || cl.frames < 0) {
                error = "--frames takes a whole number of frames, not '" + n + "'";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            // The text is written straight into the field. The option values below are likewise
            // kept as given, with no check here of their form, such as the level range of
            // --autoplay or the count of --seeds.
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (a == "--autoplay") {
            if (!value(cl.autoplay)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(cl.report)) return std::nullopt;
        } else if (a == "--skill") {
            if (!value(cl.skill)) return std::nullopt;
        } else if (a == "--seeds") {
            if (!value(cl.seeds)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(cl.record)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(cl.replay)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // frames still holds its default of -1 when --frames was not given, so a negative count means
    // there is no frame to capture. This runs before the replay check, so --replay with
    // --screenshot and no --frames gets this message first.
    if (!cl.screenshot.empty() && cl.frames < 0) {
        error = "--screenshot needs --frames N (the frame to capture)";
        return std::nullopt;
    }
    if (!cl.replay.empty()) {
        // Picks the first clashing option in this fixed order, whatever order the user typed: with
        // both --dev and --record given, only --record is named. --frames, --data-dir, --report
        // and --headless are not in the chain and may accompany a replay. A new option that
        // changes how a run plays needs its own link here.
        const char* clash = !cl.record.empty()     ? "--record"
                            : !cl.autoplay.empty() ? "--autoplay"
                            : !cl.skill.empty()    ? "--skill"
                            : !cl.seeds.empty()    ? "--seeds"
                            : !cl.screenshot.empty() ? "--screenshot"
                            : cl.dev                 ? "--dev (the recording says whether it was on)"
                                                     : nullptr;
        if (clash) {
            error = std::string("--replay plays the recorded run as it was; it takes no ") + clash;
            return std::nullopt;
        }
        // A replay is always headless, whether or not --headless was given.
        cl.headless = true;
    }
    return cl;
}

std::string CommandLine::usage() {
    // Adjacent literals join into one string, so each row has to carry its own \n.
    return "usage: rollway [options]\n"
           "  --help                 show this text\n"
           "  --version              show the version\n"
           "  --headless             run without a window, at a fixed 1/60 s per frame\n"
           "  --frames N             stop after N frames\n"
           "  --data-dir DIR         keep the save file in DIR\n"
           "  --dev                  development mode: the SDK's and the developers' log lines,\n"
           "                         and the developers' keys (Space skips a level)\n"
           "  --screenshot FILE      with --frames N, write frame N as a PNG\n"
           "  --autoplay MODE:A-B    let the bot play levels A to B (e.g. sky:1-50);\n"
           "                         MODE:A-B:video also tries the win panel's video\n"
           "  --report FILE          with --autoplay, write the bot's JSON report\n"
           "  --skill expert|novice  with --autoplay: the perfect bot (the default), or one that\n"
           "                         plays with a casual mouse player's eye and hand\n"
           "  --seeds N              with --skill novice, play each level N times (default 1),\n"
           "                         each from the level's gate with no extra lives; a level\n"
           "                         not won within its patience (src/bot/NoviceLimits.h) is\n"
           "                         left as lost; a lost level does not end the plan, and the\n"
           "                         exit code is 0 once the plan has run (the report holds\n"
           "                         the results)\n"
           "  --record FILE          write the run's input (each frame's length, pointer, buttons,\n"
           "                         touches, keys and window focus), the version and the save's\n"
           "                         starting record to FILE; while recording, the SDK stays\n"
           "                         offline and its clock follows the game's\n"
           "  --replay FILE          play a recorded run again, headless, from its starting record\n"
           "                         in a fresh save: the same levels, coins and record at the end\n"
           "                         (with --report, the same report as a recorded --autoplay run);\n"
           "                         only the version that recorded FILE plays it\n"
           "environment:\n"
           "  ROLLWAY_DATA_DIR       the folder holding the game's assets/ and generated_assets/\n"
           "                         (found beside the program or in PREFIX/share/rollway otherwise)\n"
           "  ROLLWAY_PRINT_FIRST_FRAME  when set, the wall-clock time the first frame was shown\n"
           "                         is written to the error output (for start-up benchmarks)\n"
           "files:\n"
           "  $XDG_DATA_HOME/rollway/settings.db (~/.local/share/rollway) holds the save and the\n"
           "                         settings, unless --data-dir names another folder\n"
           "  $XDG_CACHE_HOME/rollway (~/.cache/rollway) keeps the window's linked shader\n"
           "                         programs between runs; it may be deleted at any time\n";
}

} // namespace engine
