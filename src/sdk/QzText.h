#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// How the SDK writes values as text and reads them back: configuration
// values are read as text first, then parsed as the getter's type.
class QzText {
public:
    using Json = nlohmann::ordered_json;

    // A string's content, a number in its shortest form ("60", "2.5"),
    // booleans as "True"/"False", null as "", objects and arrays as JSON.
    static std::string of(const Json& value);
    static std::string of(float value);
    static std::string of(double value);
    static std::string of(bool value) { return value ? "True" : "False"; }
    // A C string would silently become a bool.
    static std::string of(const char*) = delete;

    // Surrounding blanks are allowed; anything else that is not the number
    // or word gives nothing.
    static std::optional<int> toInt(std::string_view text);
    static std::optional<float> toFloat(std::string_view text);
    // "true"/"false" in any case.
    static std::optional<bool> toBool(std::string_view text);
};
