#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/platform/InputFrame.h"

namespace engine {

// A recorded run, one JSON object a line: first the header
//   {"rollway_replay": 1, "version": "<program version>", "run": {...}}
// where "run" is the program's own (what it needs to start the same run
// again), then one InputFrame a line, in the order the frames ran.
struct InputRecording {
    std::string version;
    Json run;
    std::vector<InputFrame> frames;

    // Reads and checks a recording. Nothing, with a message that names the
    // file and what was wrong (the line and JSON pointer of a damaged frame),
    // when it is no recording, is damaged, or was recorded by a version other
    // than `programVersion`: a replay holds only the input, so only the
    // program that recorded it plays it the same.
    static std::optional<InputRecording> read(const std::string& file, std::string_view programVersion,
                                              std::string& error);
    // The same on a recording's text; `name` is the file's name for messages.
    static std::optional<InputRecording> parse(std::string_view text, const std::string& name,
                                               std::string_view programVersion, std::string& error);
};

// Writes a recording as its run goes: the header at open, then each frame.
class InputRecorder {
public:
    // False, with the reason, when the file cannot be written.
    bool open(const std::string& file, std::string_view programVersion, const Json& run, std::string& error);
    void write(const InputFrame& frame);
    // Writes out what is buffered; false, with the reason, when a write failed.
    bool close(std::string& error);

private:
    std::string file_;
    std::ofstream out_;
};

} // namespace engine
