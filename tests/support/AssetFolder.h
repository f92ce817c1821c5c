#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

// A throw-away resource root for tests that write their own templates,
// meshes and materials: files go in with write(), Resources looks only here
// while the folder lives, and every error line logged meanwhile is kept.
class AssetFolder {
public:
    AssetFolder() {
        engine::Resources::setRoots({dir_.path()});
        previousSink_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~AssetFolder() {
        engine::Log::setSink(previousSink_);
        engine::Resources::setRoots({});
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Writes text to a path relative to the root, making its folders.
    void write(const std::filesystem::path& relative, std::string_view text) const {
        const std::filesystem::path file = dir_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::vector<std::string> errors;

private:
    TempDir dir_;
    engine::Log::Sink previousSink_;
};
