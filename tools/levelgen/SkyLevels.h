#pragma once

#include <filesystem>

namespace levelgen {

// Writes the fifty Sky levels (templates and meshes) as one closed chain,
// plus the shared meshes of their moving pieces.
bool writeSkyLevels(const std::filesystem::path& out);

} // namespace levelgen
