/*
 * Saves generated text and JSON, with writeJson going through writeText.
 */
#include "Output.h"

#include <cstdio>
#include <fstream>

namespace levelgen {

bool writeText(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    // The error code keeps this from throwing; without the folder, opening the file fails and the
    // stream check below reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "levelgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

bool writeJson(const std::filesystem::path& file, const Json& json) {
    return writeText(file, json.dump(1) + "\n");
}

} // namespace levelgen
