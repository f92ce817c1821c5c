#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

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
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        // e.what() names the line and column and what the parser expected there.
        Log::error(file.string() + ": malformed JSON: " + e.what());
        return std::nullopt;
    }
}

} // namespace engine
