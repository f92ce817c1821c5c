/*
 * Swaps its own sink into the engine's log on construction and puts the former one back on
 * destruction. Lines pile up in order in one public vector, which the query methods scan from the
 * start. Captures that overlap must end in the reverse order of their making, or a sink of a
 * finished one would be put back.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

// Collects every engine log line while it lives.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    // The sink holds this object's address, which is why copying is deleted.
    LogCapture() {
        previous_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::setSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Line& l : lines) out.push_back(l.text);
        return out;
    }
    // Matches a whole line, not a part of one; use startingWith() for a prefix.
    bool contains(std::string_view text) const {
        for (const Line& l : lines)
            if (l.text == text) return true;
        return false;
    }
    // Lines that start with prefix.
    std::vector<std::string> startingWith(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const Line& l : lines)
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
        return out;
    }
    int count(std::string_view text) const {
        int n = 0;
        for (const Line& l : lines) n += l.text == text;
        return n;
    }
    void clear() { lines.clear(); }

    std::vector<Line> lines;

private:
    engine::Log::Sink previous_;
};
