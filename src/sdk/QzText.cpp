/*
 * Writes JSON values and numbers as text and parses text back, so a configuration value need not
 * have the type its reader asks for. The two number parsers share one path: trim blanks, drop a
 * plus sign, run from_chars, and accept the result only if it used the whole text. Unusable text
 * gives nullopt instead of an exception.
 */
#include "sdk/QzText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string_view trim(std::string_view text) {
    // isspace is undefined for negative values, so bytes above 127 are cast to unsigned char
    // first.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+'; a sign before another sign is refused.
std::string_view dropPlus(std::string_view text) {
    // "+5" becomes "5"; "+-5" keeps its plus, so from_chars refuses it instead of reading -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <class T> std::string shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string QzText::of(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::boolean:
        return of(value.get<bool>());
    case Json::value_t::number_float:
        // A JSON 60.0 becomes "60", which toInt accepts; 2.5 stays "2.5", which toInt refuses.
        return of(value.get<double>());
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    default:
        return value.dump();
    }
}

std::string QzText::of(float value) { return shortest(value); }

std::string QzText::of(double value) { return shortest(value); }

std::optional<int> QzText::toInt(std::string_view text) {
    text = dropPlus(trim(text));
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12px" fails the end check; a
    // number outside int's range fails through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> QzText::toFloat(std::string_view text) {
    text = dropPlus(trim(text));
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> QzText::toBool(std::string_view text) {
    text = trim(text);
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}
