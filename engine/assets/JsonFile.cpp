/*
 * Reads whole files in layers: a silent read, one that logs a failed read, and JSON parsing on
 * top, so a failure is logged at most once.
 */
#include "engine/assets/JsonFile.h"

#include <fstream>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> fileBytes(const std::filesystem::path& file) {
    // Opened at the end, so tellg() gives the size and the string is allocated once.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    // A file that shrank since it was measured fails here instead of ending in zero bytes.
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    auto bytes = fileBytes(file);
    if (!bytes) Log::error(file.string() + ": cannot be read");
    return bytes;
}

std::optional<Json> readJsonFile(const std::filesystem::path& file) {
    const auto text = readWholeFile(file);
    if (!text) return std::nullopt;
    std::string error;
    auto parsed = parseJsonText(*text, error);
    if (!parsed) Log::error(file.string() + ": " + error);
    return parsed;
}

} // namespace engine
