#pragma once

#include <filesystem>
#include <string>

// Where the audio tests find their sounds: the build's generated clips and
// the small fixtures kept beside these tests.
inline std::string generatedClipPath(const std::string& name) {
    return std::string(ROLLWAY_GENERATED_ASSETS) + "/Audio/" + name + ".wav";
}

inline std::string audioFixturePath(const std::string& file) {
    return (std::filesystem::path(__FILE__).parent_path() / "data" / file).string();
}
