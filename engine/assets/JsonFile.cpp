#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<Json> readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error(file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = parseJsonText(text.str(), error);
    if (!parsed) Log::error(file.string() + ": " + error);
    return parsed;
}

} // namespace engine
