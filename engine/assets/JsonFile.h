#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/FieldReader.h"

namespace engine {

// The bytes of a file, or nothing for one that cannot be read. Reports
// nothing, so worker threads may use it.
std::optional<std::string> fileBytes(const std::filesystem::path& file);

// The bytes of a file; one that cannot be read is reported with its name
// and gives nothing.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Parses a JSON file; a file that cannot be read or parsed is reported with
// its name and the line and column of the fault, and gives nothing.
std::optional<Json> readJsonFile(const std::filesystem::path& file);

} // namespace engine
