#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Writes 16-bit PCM at 44.1 kHz; samples are interleaved doubles, clipped to
// -1..1 and rounded (no dither, so the same input gives the same bytes).
// Returns false with the reason in error.
bool writeWav(const std::string& path, int channels, const std::vector<double>& interleaved,
              std::string& error);

} // namespace soundgen
