#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzAndroidHost.h"
#include "sdk/QzUtils.h"

namespace fuzz {

// A scratch asset root for the SDK's resources under QzConfig/, its
// requests pointed at a closed loopback port so nothing leaves the machine.
class SdkAssets {
public:
    SdkAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rollway-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
        std::filesystem::create_directories(root_ / "QzConfig");
        write("deployment.json", R"({"analytics_base_url": "http://127.0.0.1:1/"})");
        engine::Resources::setRoots({root_});
    }
    ~SdkAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    SdkAssets(const SdkAssets&) = delete;
    SdkAssets& operator=(const SdkAssets&) = delete;

    // QzConfig/<name>, read afresh by the next load.
    void write(const std::string& name, std::string_view text) {
        std::ofstream(root_ / "QzConfig" / name, std::ios::binary).write(text.data(), text.size());
        engine::Resources::clearCache();
    }

private:
    std::filesystem::path root_;
};

// The facade's start-up, as the first scene gives it.
inline QzUtils* startFacade(engine::Engine& engine) {
    return engine.scene().createGameObject("QzCommon")->addComponent<QzUtils>();
}

} // namespace fuzz
