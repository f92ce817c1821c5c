#pragma once

#include <filesystem>

namespace levelgen {

// Writes the fifty-three Pixel levels (templates and meshes): blocky paths
// and islands in a void, each ending at a UFO.
bool writePixelLevels(const std::filesystem::path& out);

} // namespace levelgen
