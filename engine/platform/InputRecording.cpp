/*
 * Reads and writes recordings as lines of JSON. read() loads the whole file and passes it to
 * parse(), which checks the header before it decodes frames and gives up at the first bad line.
 * InputRecorder produces the same layout: open() writes the header, write() adds a frame, and
 * close() tells whether everything reached the file.
 */
#include "engine/platform/InputRecording.h"

#include <algorithm>

#include "engine/assets/JsonText.h"

namespace engine {
namespace {

// Written by open() and demanded by parse(), so both sides change together.
constexpr int kFormat = 1;
// Hours of play; a larger file is no recording of this game's.
constexpr std::size_t kLargestFile = std::size_t{1} << 30;

// The next line of the text, without its line break; false at the end.
bool nextLine(std::string_view& text, std::string_view& line) {
    // Text that ends in a line break yields no extra empty line: "a\n" gives "a" and then false.
    if (text.empty()) return false;
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return true;
}

} // namespace

std::optional<InputRecording> InputRecording::read(const std::string& file, std::string_view programVersion,
                                                   std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + file;
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    // tellg() gives -1 on failure, which becomes 0 here; the stream stays failed, so the check
    // after the read reports it.
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    // Checked before the text is allocated, so a huge file costs no memory. The shift by 20 turns
    // bytes into MiB.
    if (size > kLargestFile) {
        error = file + ": not a replay (" + std::to_string(size >> 20) + " MiB, more than any recording holds)";
        return std::nullopt;
    }
    in.seekg(0);
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (!in) {
        error = "cannot read the replay " + file;
        return std::nullopt;
    }
    return parse(text, file, programVersion, error);
}

std::optional<InputRecording> InputRecording::parse(std::string_view text, const std::string& name,
                                                    std::string_view programVersion, std::string& error) {
    std::string_view line;
    std::string why;
    if (!nextLine(text, line)) {
        error = name + ": not a replay (the file is empty)";
        return std::nullopt;
    }
    const auto header = parseJsonText(line, why);
    if (!header || !header->is_object() || !header->contains("rollway_replay")) {
        error = name + ": not a replay (its first line is no replay header" + (why.empty() ? "" : ": " + why) + ")";
        return std::nullopt;
    }
    // Comes before the other header fields, since another format need not have them.
    if (header->at("rollway_replay") != kFormat) {
        error = name + ": a replay of another format (" + header->at("rollway_replay").dump() + "; this program plays " +
                std::to_string(kFormat) + ")";
        return std::nullopt;
    }
    const auto version = header->find("version");
    if (version == header->end() || !version->is_string()) {
        error = name + ": line 1: at /version: expected the version of the program that recorded it";
        return std::nullopt;
    }
    if (*version != programVersion) {
        error = name + ": recorded by rollway " + version->get<std::string>() + "; this is rollway " +
                std::string(programVersion) +
                ", and a replay plays only in the version that recorded it (record the run again)";
        return std::nullopt;
    }
    const auto run = header->find("run");
    if (run == header->end() || !run->is_object()) {
        error = name + ": line 1: at /run: expected an object";
        return std::nullopt;
    }

    InputRecording recording{version->get<std::string>(), *run, {}};
    for (std::size_t number = 2; nextLine(text, line); ++number) {
        // Lets one blank line at the very end pass; a blank line further up is parsed as a frame.
        if (line.empty() && text.empty()) break; // the last line's line break
        const auto frame = parseJsonText(line, why);
        if (frame) {
            // Both the JSON parser and fromJson() leave their reason in `why`, so one message
            // below serves for either.
            if (auto f = InputFrame::fromJson(*frame, why)) {
                recording.frames.push_back(*f);
                continue;
            }
        }
        error = name + ": line " + std::to_string(number) + " (frame " + std::to_string(number - 1) + "): " + why;
        return std::nullopt;
    }
    if (recording.frames.empty()) {
        error = name + ": the replay holds no frames";
        return std::nullopt;
    }
    return recording;
}

bool InputRecorder::open(const std::string& file, std::string_view programVersion, const Json& run,
                         std::string& error) {
    file_ = file;
    out_.open(file, std::ios::binary | std::ios::trunc);
    // A file that did not open and a header that failed to write both end in the check below.
    if (out_) out_ << Json{{"rollway_replay", kFormat}, {"version", programVersion}, {"run", run}}.dump() << '\n';
    if (!out_) {
        error = "cannot write the replay to " + file;
        return false;
    }
    return true;
}

void InputRecorder::write(const InputFrame& frame) {
    // After a failed write the stream stays failed: later frames are skipped and close() reports
    // it.
    if (out_) out_ << frame.toJson().dump() << '\n';
}

bool InputRecorder::close(std::string& error) {
    // Nothing is open, so there is nothing to lose: a recorder that was not opened closes with
    // success.
    if (!out_.is_open()) return true;
    out_.close();
    // Asked after close(), because the buffered rest is written there and may fail too.
    if (out_.fail()) {
        error = "cannot write the replay to " + file_ + " (it is incomplete)";
        return false;
    }
    return true;
}

} // namespace engine
