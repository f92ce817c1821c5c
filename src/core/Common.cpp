/*
 * Parses the text of a vector by dropping its brackets and reading up to three parts between
 * commas.
 */
#include "core/Common.h"

#include <charconv>
#include <string>

namespace {

float readNumber(std::string_view part) {
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    float value = 0;
    // from_chars ignores the locale, so "1.5" reads the same everywhere.
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number has to fill the whole part, so "1.5x" gives 0 and not 1.5.
    return error == std::errc() && end == part.data() + part.size() ? value : 0.0f;
}

} // namespace

engine::Vec3 Common::StChangeV3(std::string_view name) {
    std::string text;
    for (char c : name)
        if (c != '(' && c != ')') text += c;
    engine::Vec3 v(0.0f);
    std::string_view rest = text;
    for (int i = 0; i < 3; ++i) {
        const auto comma = rest.find(',');
        v[i] = readNumber(rest.substr(0, comma));
        // No comma means this was the last part: "(1, 2)" sets 1 and 2 and leaves the third at 0.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return v;
}
