#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error(file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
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
