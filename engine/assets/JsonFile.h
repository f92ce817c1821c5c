#pragma once

#include <filesystem>
#include <optional>

#include "engine/assets/FieldReader.h"

namespace engine {

// Parses a JSON file; a file that cannot be read or parsed is reported with
// its name and the line and column of the fault, and gives nothing.
std::optional<Json> readJsonFile(const std::filesystem::path& file);

} // namespace engine
