#pragma once

#include <string>

namespace engine {

// A text file (.txt or .json) loaded as it is, such as a configuration.
struct TextAsset {
    std::string name;
    std::string text;
};

} // namespace engine
