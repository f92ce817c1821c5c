#pragma once

#include <filesystem>
#include <string>

#include "Node.h"

namespace levelgen {

// Writes a text file, creating folders; false (with a message) on failure.
bool writeText(const std::filesystem::path& file, const std::string& text);
bool writeJson(const std::filesystem::path& file, const Json& json);

} // namespace levelgen
