#pragma once

#include <filesystem>

namespace levelgen {

// Writes the twenty-three Water levels (templates and meshes): piers on
// posts over the sea, each ending at a boat.
bool writeWaterLevels(const std::filesystem::path& out);

} // namespace levelgen
