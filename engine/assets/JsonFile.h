#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/FieldReader.h"

namespace engine {

// The bytes of a file; one that cannot be read is reported with its name
// and gives nothing.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Parses a JSON file; a file that cannot be read or parsed is reported with
// its name and the line and column of the fault, and gives nothing.
std::optional<Json> readJsonFile(const std::filesystem::path& file);

// Reads the file now and parses it on a worker thread; the next
// readJsonFile of the file takes the parsed document (waiting for it if it
// is not done yet), so that a file read ahead costs this thread only the
// reading. A file that cannot be read or parsed there is read again by
// readJsonFile, which reports it. The last two files asked for are kept.
// Both are for the main thread.
void prefetchJsonFile(const std::filesystem::path& file);
// False while a prefetched file is still being parsed.
bool jsonFileReady(const std::filesystem::path& file);

} // namespace engine
